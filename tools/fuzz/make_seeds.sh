#!/usr/bin/env bash
# Makes the seeds that come from the build's own tools, or from packages of
# the machine, for the seed replays: OUT/<fuzzer>/... Run by the tests before
# the replays; a seed a tool cannot make is left out (the replay then runs
# the committed seeds alone).
set -uo pipefail
out=${1:?usage: make_seeds.sh OUT BIN [SHARED_DATA]}
bin=${2:?usage: make_seeds.sh OUT BIN [SHARED_DATA]}
shared=${3:-}
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# Chart kit files, each behind its choice byte; the palette and plan readers
# take them without it.
if [ -x "$bin/replay_chart_set" ]; then
  FUZZ_WRITE_SEEDS="$out/chart_set" "$bin/replay_chart_set" >/dev/null
  mkdir -p "$out/palette" "$out/plan_file"
  [ -f "$out/chart_set/seed_PAL" ] && tail -c +2 "$out/chart_set/seed_PAL" >"$out/palette/seed_PAL"
  [ -f "$out/chart_set/seed_P00" ] && tail -c +2 "$out/chart_set/seed_P00" >"$out/plan_file/seed_P00"
fi
if [ -x "$bin/replay_licence_data" ]; then
  FUZZ_WRITE_SEEDS="$out/licence_data" "$bin/replay_licence_data" >/dev/null
fi

# A tide kit year: every yearly file of the NP159 set.
if [ -x "$bin/tidekit" ]; then
  mkdir -p "$out/np159"
  "$bin/tidekit" 2031 "$out/np159" >/dev/null
fi

# The tide kit year as a data archive: a zip made by Python (choice byte 0),
# and the same entries in the fuzzer's entry form (choice byte 1).
if [ -d "$out/np159" ] && command -v python3 >/dev/null; then
  mkdir -p "$out/tide_archive"
  python3 - "$out/np159" "$out/tide_archive" <<'PY'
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

# The magnetic model the program ships (choice byte 1: the model reader).
if [ -f "$bin/Global/IGRF14.COF" ]; then
  mkdir -p "$out/navcalc"
  { printf '\001'; cat "$bin/Global/IGRF14.COF"; } >"$out/navcalc/model"
fi

# The printout layout the program ships (choice byte 0: Settings.txt).
if [ -f "$bin/Settings.txt" ]; then
  mkdir -p "$out/print_symbols"
  { printf '\000'; cat "$bin/Settings.txt"; } >"$out/print_symbols/settings"
fi

# The demo drawings, and the reference drawings when the shared data is there.
if [ -x "$bin/dravlo-demo" ]; then
  mkdir -p "$out/dxf"
  "$bin/dravlo-demo" "$out/dxf" >/dev/null 2>&1
fi
if [ -n "$shared" ] && [ -d "$shared/dxf" ]; then
  mkdir -p "$out/dxf"
  find "$shared/dxf" -maxdepth 1 -iname '*.dxf' -size -2M -exec cp {} "$out/dxf/" \;
fi

# A real NTv2 grid from PROJ's data package, when it is installed.
for grid in /usr/share/proj/BETA2007.gsb /usr/share/proj/ntf_r93.gsb; do
  if [ -f "$grid" ]; then
    mkdir -p "$out/ntv2"
    cp "$grid" "$out/ntv2/"
  fi
done

# The plotter's point databases, logs, chart library and overlay list, as
# the program writes them (each behind its choice byte).
for name in point_dbs logbook chart_library overlay_list; do
  if [ -x "$bin/replay_$name" ]; then
    FUZZ_WRITE_SEEDS="$out/$name" "$bin/replay_$name" >/dev/null 2>&1
  fi
done
exit 0
