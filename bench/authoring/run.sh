#!/usr/bin/env bash
# Runs the authoring compile benchmark: builds it (in BUILD_DIR, default
# "build") and compares our compile with chmcmd on the same generated
# publication. chmcmd comes with Debian's fp-utils, which is installed here
# on demand only: it is needed by this benchmark alone, and CI does not run
# benchmarks, so tools/setup-debian.sh does not install it.
#   bench/authoring/run.sh [authoring_bench options]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
if ! command -v chmcmd >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq fp-utils
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target authoring_bench
"$build/bin/authoring_bench" "$@"
