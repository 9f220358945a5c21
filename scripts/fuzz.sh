#!/usr/bin/env bash
# Runs every fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer for SECONDS each (default 60), each at the
# largest input its format takes (the target adds -max_len itself, from the
# program's own limit: FUZZ_MAX_LEN in fuzz/*.cpp). Needs clang and
# its runtime libraries (Debian: clang, libclang-rt-14-dev). New inputs go to
# build/fuzz/corpus-NAME; the committed corpus in fuzz/corpus is only read.
# A crash leaves its input in build/fuzz/crash-* and stops the script.
# FUZZ_TARGETS="pack picture" runs only those.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed: the fuzz targets run only as corpus replays (./test)." >&2
  exit 1
fi
flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVELMEDIT_TESTS=OFF -DVELMEDIT_FUZZ=ON >/dev/null
targets="${FUZZ_TARGETS:-save codec codetable portrait forceops settings terms patch picture card pack}"
for t in $targets; do cmake --build build/fuzz --target "${t}_fuzz" -j "$(nproc)"; done
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
for t in $targets; do
  work="build/fuzz/corpus-$t"
  mkdir -p "$work"
  echo "== $t: $seconds s"
  (cd build/fuzz && "./fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -artifact_prefix="$PWD/crash-$t-" -print_final_stats=1 "../../$work" "../../fuzz/corpus/$t" 2>&1 |
     grep -E "^(INFO: the format's largest input|#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|.*property failed)" || true)
  if ls build/fuzz/crash-$t-* >/dev/null 2>&1; then
    echo "$t: crash inputs in build/fuzz/crash-$t-*" >&2
    exit 1
  fi
done
