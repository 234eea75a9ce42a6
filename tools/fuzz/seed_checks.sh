#!/usr/bin/env bash
# The seed replays' own guards, case by case: a replay given a missing
# folder, an empty folder or seeds that never reach its reader fails, and so
# does make_seeds.sh when a tool it needs is missing; real seeds pass.
# Usage: seed_checks.sh MAKE_SEEDS REPLAY_FS_TEXT REPLAY_NP159
set -u
make_seeds=$1 replay=$2 replay_np159=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/seeded/deeper" "$work/nobin"
printf 'a*b\0axxb' >"$work/seeded/deeper/seed"
# A TAF file of NaNs, whole and cut in half: the year is refused both times.
{ printf '\000'; head -c 200 /dev/zero | tr '\000' '\377'; } >"$work/unreached"
export QT_QPA_PLATFORM=offscreen

# case | expected status (0 pass, 1 fail) | text the output must hold | command
cases=(
  "missing folder|1|no such seed file or folder|$replay $work/seeded $work/no-such-folder"
  "empty folder|1|holds no seed file|$replay $work/seeded $work/empty"
  "folder with a seed|0|1 inputs replayed|$replay $work/seeded"
  "file named directly|0|1 inputs replayed|$replay $work/seeded/deeper/seed"
  "seeds short of the reader|1|no input reached a year loaded|$replay_np159 $work/unreached"
  "missing tool|1|tidekit is missing|$make_seeds $work/out $work/nobin '' np159"
  "unknown seed set|1|no seeds are made for nosuch|$make_seeds $work/out $work/nobin '' nosuch"
)
failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r name want text command <<<"$row"
  output=$(eval "$command" 2>&1)
  status=$?
  [ "$status" -ne 0 ] && status=1
  if [ "$status" != "$want" ] || [[ $output != *"$text"* ]]; then
    echo "FAILED: $name: status $status (wanted $want), output:" >&2
    printf '%s\n' "$output" | tail -5 >&2
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
exit $((failures > 0))
