#!/bin/sh
# Runs a program with --help and no display: it must answer with its usage
# or a clear message, and end by itself rather than abort.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1" --help 2>&1 </dev/null)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ge 124 ]; then echo "$1 --help ended with status $rc" >&2; exit 1; fi
if [ -z "$out" ]; then echo "$1 --help said nothing" >&2; exit 1; fi
exit 0
