#!/usr/bin/env bash
# Makes the seeds that come from the build's own tools, or from packages of
# the machine, for the seed replays: OUT/<fuzzer>/... for each fuzzer NAME
# given. Run by the tests before the replays. A tool or package file that a
# named fuzzer's seeds need and that is missing fails the run, naming it;
# the other seeds are made all the same.
set -uo pipefail
usage="usage: make_seeds.sh OUT BIN SHARED_DATA NAME..."
out=${1:?$usage}
bin=${2:?$usage}
shared=${3-}
shift 3 || { echo "$usage" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
failed=0

missing() {
  echo "make_seeds.sh: $1 is missing: no seeds for $2" >&2
  failed=1
}

# A replay program that writes its valid files as seeds.
write_seeds() {
  local name=$1
  if [ -x "$bin/replay_$name" ]; then
    FUZZ_WRITE_SEEDS="$out/$name" "$bin/replay_$name" >/dev/null 2>&1 || { echo "make_seeds.sh: replay_$name failed" >&2; failed=1; }
  else
    missing "$bin/replay_$name" "$name"
  fi
}

# Chart kit files, each behind its choice byte; the palette and plan readers
# take them without it.
chart_file() {
  [ -f "$out/chart_set/seed_PAL" ] || write_seeds chart_set
  if [ -f "$out/chart_set/$1" ]; then
    mkdir -p "$out/$2"
    tail -c +2 "$out/chart_set/$1" >"$out/$2/$1"
  else
    missing "$out/chart_set/$1" "$2"
  fi
}

# A tide kit year: every yearly file of the NP159 set.
tide_year() {
  [ -d "$out/tide_year" ] && return 0
  if [ -x "$bin/tidekit" ]; then
    mkdir -p "$out/tide_year"
    "$bin/tidekit" 2031 "$out/tide_year" >/dev/null || { echo "make_seeds.sh: tidekit failed" >&2; failed=1; }
  else
    missing "$bin/tidekit" "$1"
  fi
}

for name in "$@"; do
  case $name in
    chart_set | licence_data | point_dbs | logbook | chart_library | overlay_list | sennix)
      [ -d "$out/$name" ] || write_seeds "$name"
      ;;
    palette) chart_file seed_PAL palette ;;
    plan_file) chart_file seed_P00 plan_file ;;
    np159)
      # Each kit file behind its choice byte, and the kit's TAF with day 11's
      # M2 angle made -1E300 (a year the engine must refuse, not hang on).
      write_seeds np159
      tide_year np159
      if ! command -v python3 >/dev/null; then
        missing python3 np159
      elif [ -f "$out/tide_year/TAF31.DAT" ]; then
        python3 - "$out/tide_year/TAF31.DAT" "$out/np159/damaged_TAF" <<'PY'
import struct, sys
taf = bytearray(open(sys.argv[1], 'rb').read())
taf[640:648] = struct.pack('<d', -1e300)
open(sys.argv[2], 'wb').write(b'\0' + taf)
PY
      fi
      ;;
    tide_archive)
      # The tide kit year as a data archive: a zip made by Python (choice
      # byte 0), and the same entries in the fuzzer's entry form (choice byte 1).
      tide_year tide_archive
      if ! command -v python3 >/dev/null; then
        missing python3 tide_archive
      elif [ -d "$out/tide_year" ]; then
        mkdir -p "$out/tide_archive"
        python3 - "$out/tide_year" "$out/tide_archive" <<'PY'
import io, os, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
names = sorted(os.listdir(src))
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
    for n in names:
        z.write(os.path.join(src, n), n)
open(os.path.join(dst, 'year.zip'), 'wb').write(b'\0' + buf.getvalue())
entries = b'\1'
for n in names:
    data = open(os.path.join(src, n), 'rb').read()[:65535]
    entries += bytes([len(n)]) + n.encode() + len(data).to_bytes(2, 'little') + data + b'\1'
open(os.path.join(dst, 'year.entries'), 'wb').write(entries)
PY
      fi
      ;;
    navcalc)
      # The newest model of the one the program ships, in the yearly model
      # file's form (a title line; degree, radius, epoch; then n m g h a
      # term; choice byte 1: the model reader).
      if [ -f "$bin/Global/IGRF14.COF" ]; then
        mkdir -p "$out/navcalc"
        { printf '\001'; awk 'substr($0, 1, 3) == "   " { header = NR; title = $1; epoch = $2; degree = $3; n = 0 }
            header && NR > header { split(substr($0, 5), v, " ")
                                    term[++n] = substr($0, 1, 2) + 0 " " substr($0, 3, 2) + 0 " " v[1] " " v[2] }
            END { print title; print degree, "6371.2", epoch; for (i = 1; i <= n; ++i) print term[i] }' \
            "$bin/Global/IGRF14.COF"; } >"$out/navcalc/model"
      else
        missing "$bin/Global/IGRF14.COF" navcalc
      fi
      ;;
    print_symbols)
      # The printout layout the program ships (choice byte 0: Settings.txt).
      if [ -f "$bin/Settings.txt" ]; then
        mkdir -p "$out/print_symbols"
        { printf '\000'; cat "$bin/Settings.txt"; } >"$out/print_symbols/settings"
      else
        missing "$bin/Settings.txt" print_symbols
      fi
      ;;
    dxf)
      # The demo drawings, and the reference drawings when the shared data is there.
      if [ -x "$bin/dravlo-demo" ]; then
        mkdir -p "$out/dxf"
        "$bin/dravlo-demo" "$out/dxf" >/dev/null 2>&1 || { echo "make_seeds.sh: dravlo-demo failed" >&2; failed=1; }
      else
        missing "$bin/dravlo-demo" dxf
      fi
      if [ -n "$shared" ] && [ -d "$shared/dxf" ]; then
        find "$shared/dxf" -maxdepth 1 -iname '*.dxf' -size -2M -exec cp {} "$out/dxf/" \;
      fi
      ;;
    dravlo)
      # The demo drawings behind the drawing choice byte.
      if [ -x "$bin/dravlo-demo" ]; then
        mkdir -p "$out/dravlo" "$out/dravlo-demo"
        "$bin/dravlo-demo" "$out/dravlo-demo" >/dev/null 2>&1 || { echo "make_seeds.sh: dravlo-demo failed" >&2; failed=1; }
        for drawing in "$out/dravlo-demo"/*; do
          [ -f "$drawing" ] && { printf '\000'; cat "$drawing"; } >"$out/dravlo/$(basename "$drawing")"
        done
        rm -rf "$out/dravlo-demo"
      else
        missing "$bin/dravlo-demo" dravlo
      fi
      ;;
    sentences)
      # Fifteen-line slices of the receivers' logs in the shared data (option
      # byte 2: the gyro port in use).
      if [ -n "$shared" ] && [ -d "$shared/nmea" ]; then
        mkdir -p "$out/sentences"
        for log in "$shared"/nmea/*.log; do
          split -l 15 -d -a 3 "$log" "$out/sentences/$(basename "$log" .log)."
        done
        for slice in "$out"/sentences/*; do
          { printf '\002'; cat "$slice"; } >"$slice.seed" && rm "$slice"
        done
      else
        missing "$shared/nmea" sentences
      fi
      ;;
    ntv2)
      # Real NTv2 grids from PROJ's data package (proj-data).
      for grid in /usr/share/proj/BETA2007.gsb /usr/share/proj/ntf_r93.gsb; do
        if [ -f "$grid" ]; then
          mkdir -p "$out/ntv2"
          cp "$grid" "$out/ntv2/"
        fi
      done
      [ -d "$out/ntv2" ] || missing "/usr/share/proj/BETA2007.gsb (proj-data)" ntv2
      ;;
    *)
      echo "make_seeds.sh: no seeds are made for $name" >&2
      failed=1
      ;;
  esac
done
rm -rf "$out/tide_year"
exit $failed
