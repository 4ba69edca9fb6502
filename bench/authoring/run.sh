#!/usr/bin/env bash
# Runs the authoring compile benchmark: builds it (in BUILD_DIR, default
# "build") and compares our compile, on one thread and on all of them, with
# two peers on the same generated publication: Debian's jlha-utils (an
# independent LHA archiver; Debian's lhasa only extracts) and chmcmd from
# fp-utils. Both are installed here on demand only: they are needed by this
# benchmark alone, and CI does not run benchmarks, so tools/setup-debian.sh
# does not install them.
#   bench/authoring/run.sh [authoring_bench options]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
missing=()
command -v jlha >/dev/null 2>&1 || missing+=(jlha-utils)
command -v chmcmd >/dev/null 2>&1 || missing+=(fp-utils)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target authoring_bench
"$build/bin/authoring_bench" "$@"
