#!/bin/sh
# Runs the peer half of every bench that times a peer against stand-ins that
# fail: one that exits 1, one that prints an error line for every point (as
# cct does when it is fed the wrong columns) and one that echoes its input
# (right count, wrong answers). Every bench must stop non-zero, naming its
# peer. Usage: bench/check_peer_stubs.sh BUILD/bin   (built with
# -DSUITE_BUILD_BENCH=ON). A bench not built is passed over; with none built
# the run exits 77, which the test suite counts as skipped.
set -u
bin=${1:?usage: check_peer_stubs.sh BUILD/bin}
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT

make_stubs() {  # $1: fail | errors | echo; $2: the folder for them
  mkdir -p "$2"
  for peer in cct cs2cs gpsdecode python3; do
    case $1 in
      fail) printf '#!/bin/sh\necho "%s: stand-in failure" >&2\nexit 1\n' "$peer" ;;
      errors) printf '#!/bin/sh\nsed "s/^/# Record 0 TRANSFORMATION ERROR: /"\n' ;;
      echo) printf '#!/bin/sh\ncat\n' ;;
    esac > "$2/$peer"
    chmod +x "$2/$peer"
  done
  # The drawing bench's interpreter is named by BENCH_PYTHON; given no input,
  # the echoing stand-in prints what ezdxf would never print.
  [ "$1" = echo ] && printf '#!/bin/sh\necho 0.5 7\n' > "$2/python3"
  return 0
}

benches="special_projections_bench:Cct:cct datum_bench:Cct:cct geodetic_bench:Cs2cs:cs2cs
         geoconv_bench:Cs2cs:cs2cs grids_bench:Cs2cs:cs2cs nadcon_bench:Cs2cs:cs2cs
         ais_bench:Gpsdecode:gpsdecode dxf_reader_bench:Ezdxf:ezdxf"
built=0
for entry in $benches; do [ -x "$bin/${entry%%:*}" ] && built=$((built + 1)); done
if [ $built -eq 0 ]; then
  echo "no bench is built in $bin (configure with -DSUITE_BUILD_BENCH=ON): skipped"
  exit 77
fi

# One mode's run of every bench: its lines, then FAIL lines counted.
run_mode() {  # $1: mode
  dir="$stubs/$1"
  make_stubs "$1" "$dir"
  for entry in $benches; do
    bench=${entry%%:*}; rest=${entry#*:}; filter=${rest%%:*}; peer=${rest#*:}
    [ -x "$bin/$bench" ] || { echo "skip  $1 $bench: not built"; continue; }
    said=$(PATH="$dir:$PATH" BENCH_PYTHON="$dir/python3" "$bin/$bench" --benchmark_filter="$filter" \
           2>&1 >/dev/null)
    status=$?
    if [ $status -ne 0 ] && printf '%s' "$said" | grep -q "^$peer: "; then
      echo "ok    $1 $bench: $(printf '%s' "$said" | grep "^$peer: " | head -1)"
    else
      echo "FAIL  $1 $bench: exit $status: $(printf '%s' "$said" | tail -1)"
    fi
  done
}

# The three modes side by side.
for mode in fail errors echo; do run_mode "$mode" > "$stubs/$mode.log" 2>&1 & done
wait
cat "$stubs/fail.log" "$stubs/errors.log" "$stubs/echo.log"
! grep -q "^FAIL" "$stubs/fail.log" "$stubs/errors.log" "$stubs/echo.log"
