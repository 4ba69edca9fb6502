#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given seconds, all at
# once, each seeded from fuzz/corpus/<name>/ when that exists (the HTML
# fuzzers also from the sample publication's pages). Fails when any
# target finds a crash, a leak or a sanitizer error; the inputs that did
# are kept in BUILD_DIR/fuzz-artifacts/<name>/. Each target works in a
# temporary folder of its own (its new corpus entries, its log and its
# scratch files, as its TMPDIR), which goes when the target ends.
set -uo pipefail
build=$(cd "${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
pids=() names=() works=()
cleanup() { [ ${#works[@]} -eq 0 ] || rm -rf "${works[@]}"; }
trap cleanup EXIT
for exe in "$build"/bin/*_fuzzer; do
  name=$(basename "$exe")
  work=$(mktemp -d)
  works+=("$work")
  mkdir "$work/corpus" "$work/tmp"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  case $name in html_*) seeds+=("$root/samples/garden") ;; esac
  ( cd "$work" && TMPDIR="$work/tmp" "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
      tail -n 60 "$work/log"
      found=("$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*)
      if [ ${#found[@]} -gt 0 ]; then
        mkdir -p "$build/fuzz-artifacts/$name"
        cp "${found[@]}" "$build/fuzz-artifacts/$name/"
        echo "fuzz $name: inputs kept in $build/fuzz-artifacts/$name"
      fi
    fi
    rm -rf "$work"
    exit $rc ) &
  pids+=($!) names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then echo "fuzz ${names[$i]}: ok"; else echo "fuzz ${names[$i]}: FAILED"; failed=1; fi
done
exit $failed
