#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
# first the check that the includes between module folders run one way and
# close no cycle (tools/layercheck), then the whole suite, then the
# sanitizer stage (the suites labelled "sanitize", rebuilt with
# AddressSanitizer and UndefinedBehaviorSanitizer),
# then the threaded suites (audio, archive, profiles and online scores, HTTP)
# under ThreadSanitizer.
# Tests that need a window run under Xvfb with Mesa's software OpenGL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)

run_ctest() {
  local build=$1; shift
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$jobs" "$@"
}

echo "== layers"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target layercheck
echo "== build"
"$root/scripts/build.sh" "$root/build"
echo "== tests"
run_ctest "$root/build"

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DQH_SANITIZE=ON -DQH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$root/build-asan" -L sanitize

echo "== thread sanitizer"
tsan_suites=(test_engine_audio test_platform_audio test_engine_resources test_platform)
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DQH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$root/build-tsan" --parallel "$jobs" --target "${tsan_suites[@]}" qhpack qhxmlb
mkdir -p "$root/build-tsan/run"
for suite in "${tsan_suites[@]}"; do
  (cd "$root/build-tsan/run" && TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/tests/$suite")
done
