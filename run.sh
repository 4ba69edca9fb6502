#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the project and runs the main job:
# the sample publication in samples/garden is packed into a compiled
# archive with the archive tool, which then lists it and reads a page back.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

arctool=build/tools/arctool/arctool
mkdir -p out
rm -f out/garden.htz
files=$(find samples/garden -type f | sort)
# shellcheck disable=SC2086
"$arctool" add out/garden.htz $files --method LZH >/dev/null
echo "out/garden.htz: $(stat -c %s out/garden.htz) bytes"
"$arctool" list out/garden.htz
first=$("$arctool" list out/garden.htz | head -n 1 | cut -f 1)
echo "--- first lines of $first"
"$arctool" cat out/garden.htz "$first" | head -n 5
