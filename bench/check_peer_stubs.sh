#!/bin/sh
# Runs the peer half of every bench that times a peer against stand-ins that
# fail: one that exits 1, one that prints an error line for every point (as
# cct does when it is fed the wrong columns) and one that echoes its input
# (right count, wrong answers). Every bench must stop non-zero, naming its
# peer. Usage: bench/check_peer_stubs.sh BUILD/bin   (built with
# -DSUITE_BUILD_BENCH=ON).
set -u
bin=${1:?usage: check_peer_stubs.sh BUILD/bin}
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT

make_stubs() {  # $1: fail | errors | echo
  rm -f "$stubs"/*
  for peer in cct cs2cs gpsdecode python3; do
    case $1 in
      fail) printf '#!/bin/sh\necho "%s: stand-in failure" >&2\nexit 1\n' "$peer" ;;
      errors) printf '#!/bin/sh\nsed "s/^/# Record 0 TRANSFORMATION ERROR: /"\n' ;;
      echo) printf '#!/bin/sh\ncat\n' ;;
    esac > "$stubs/$peer"
    chmod +x "$stubs/$peer"
  done
  # The drawing bench's interpreter is named by BENCH_PYTHON; given no input,
  # the echoing stand-in prints what ezdxf would never print.
  [ "$1" = echo ] && printf '#!/bin/sh\necho 0.5 7\n' > "$stubs/python3"
}

failures=0
for mode in fail errors echo; do
  make_stubs "$mode"
  for entry in special_projections_bench:Cct:cct datum_bench:Cct:cct geodetic_bench:Cs2cs:cs2cs \
               geoconv_bench:Cs2cs:cs2cs grids_bench:Cs2cs:cs2cs nadcon_bench:Cs2cs:cs2cs \
               ais_bench:Gpsdecode:gpsdecode dxf_reader_bench:Ezdxf:ezdxf; do
    bench=${entry%%:*}; rest=${entry#*:}; filter=${rest%%:*}; peer=${rest#*:}
    [ -x "$bin/$bench" ] || { echo "missing $bin/$bench"; failures=$((failures + 1)); continue; }
    said=$(PATH="$stubs:$PATH" BENCH_PYTHON="$stubs/python3" "$bin/$bench" --benchmark_filter="$filter" \
           2>&1 >/dev/null)
    status=$?
    if [ $status -ne 0 ] && printf '%s' "$said" | grep -q "^$peer: "; then
      echo "ok    $mode $bench: $(printf '%s' "$said" | grep "^$peer: " | head -1)"
    else
      echo "FAIL  $mode $bench: exit $status: $(printf '%s' "$said" | tail -1)"
      failures=$((failures + 1))
    fi
  done
done
exit $failures
