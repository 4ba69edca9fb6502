#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the project and runs the main job:
# the sample publication in samples/garden gets a new project file
# (out/garden.pub, made the way the authoring program's New makes it) and is
# compiled into out/garden.htz, which the archive tool then lists, reading
# the home page back. Then the viewer shows it (see the end of this file).
#
# The project file is made afresh on every run rather than kept in the
# repository, because it holds the publication directory as an absolute
# path, which differs from one checkout to the next.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

pubtool=build/bin/pubtool
arctool=build/bin/arctool
mkdir -p out
rm -f out/garden.pub out/garden.htz
"$pubtool" new samples/garden/index.htm out/garden.pub
# Questions get the answer No: the viewer is not offered a start.
"$pubtool" compile out/garden.pub out/garden.htz
echo "--- members of out/garden.htz (name, method, size, coded size, lock)"
"$arctool" list out/garden.htz
home=$("$arctool" list out/garden.htz | cut -f 1 | grep -i 'index\.htm$' | head -n 1)
echo "--- first lines of $home"
"$arctool" cat out/garden.htz "$home" | head -n 5

# The second sample, samples/links: one link of every kind, hostile ones
# included. It is compiled in a copy beside which its programs, documents,
# help file and video stay (files of those kinds are not archived, and a
# publication may only reach files in its own folder), with the garden
# publication beside it as the other publication its link opens.
rm -rf out/links out/links.pub
mkdir -p out/links
cp -a samples/links/. out/links/
cp out/garden.htz out/links/garden.htz
"$pubtool" new out/links/index.htm out/links.pub
"$pubtool" compile out/links.pub out/links/links.htz
echo "--- members of out/links/links.htz"
"$arctool" list out/links/links.htz

# The viewer on the compiled sample: in a window when a display is there;
# without one (a server, CI) under Xvfb, which leaves a screenshot of the
# window with the home page in out/garden.png.
viewer=build/bin/fvviewer
if [ -n "${DISPLAY:-}" ]; then
  echo "--- starting $viewer out/garden.htz"
  exec "$viewer" out/garden.htz
elif command -v xvfb-run >/dev/null; then
  rm -f out/garden.png
  # Without a desktop session there is no runtime folder: the viewer gets a
  # scratch one, removed afterwards.
  runtime=$(mktemp -d)
  XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 800x600x24" "$viewer" --screenshot out/garden.png out/garden.htz 2>/dev/null >/dev/null
  rm -rf "$runtime"
  echo "--- screenshot of the viewer with out/garden.htz: $(pwd)/out/garden.png"
else
  echo "--- no display and no xvfb-run: the viewer was not started ($viewer out/garden.htz)"
fi
