#!/usr/bin/env bash
# Fails when a for loop of the suite's sources counts with a 16-bit type.
# Loops over the values of a list (for (int16_t x : ...)) are not counters.
set -uo pipefail
root=${1:?usage: no_16bit_loop_counters.sh SOURCE_ROOT}
cd "$root" || exit 2
dirs=()
for d in velkar oravel common platform outside plenara tide marivex sennix geodetic symbols \
         dravlo portutils zentrovo tools tests bench; do
  [ -d "$d" ] && dirs+=("$d")
done
pattern='for *\( *(const +)?(std::)?(u?int16_t|q(u)?int16|short|unsigned +short|signed +short|u?int8_t) +[A-Za-z_][A-Za-z_0-9]* *(=|\(|\{|;)'
hits=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' "${dirs[@]}")
if [ -n "$hits" ]; then
  echo "16-bit loop counters (count with int or the container's size type):"
  echo "$hits"
  exit 1
fi
echo "no 16-bit loop counters"
