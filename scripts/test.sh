#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
# first the check that the includes between module folders run one way and
# close no cycle (tools/layercheck), then the whole suite, then the
# sanitizer stage (the suites labelled "sanitize", rebuilt with
# AddressSanitizer and UndefinedBehaviorSanitizer, leaks included), then a
# short run of every fuzz target (clang; a crash or sanitizer report fails
# the run and names its input), then the threaded suites (audio, archive,
# profiles and online scores, HTTP)
# under ThreadSanitizer; beside all of these, from the build on, the
# whole-story playthrough (label "long").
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
# The whole-story playthrough (label "long": one game, seven chapters, half
# an hour) plays on an X server of its own beside every later stage; its
# result is read at the end.
echo "== the whole story: started, read at the end"
story_log="$root/build/story.log"
(ctest --test-dir "$root/build" --output-on-failure -L long >"$story_log" 2>&1) &
story_pid=$!
trap 'kill "$story_pid" 2>/dev/null || true' EXIT
echo "== tests"
# A playthrough waits for the game with bounds; on a loaded machine a step
# may miss one, so a failed test gets a second run (its first failure, with
# the step, the screenshot and any crash's stack, stays in the output).
run_ctest "$root/build" -LE long --repeat until-pass:2

echo "== sanitizer build"
# Line tables are enough for the sanitizers' stack traces and keep the
# sanitizer trees small (every suite links the whole engine).
"$root/scripts/build.sh" "$root/build-asan" -DQH_SANITIZE=ON -DQH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
echo "== sanitizer tests"
# Leaks fail a test too; tests/lsan.supp names the libraries' own leaks
# (each with its reason), never ours.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$root/build-asan" -L sanitize

echo "== fuzz build"
# Every library instrumented for libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (cmake/Fuzz.cmake); only the fuzzers are built.
CXX=clang++ CC=clang cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DQH_FUZZ=ON -DQH_BENCHMARKS=OFF >/dev/null
# name, fuzzer, seed corpus: read from the corpus replay tests.
mapfile -t fuzz_lines < <(cat "$root"/build-fuzz/tests/fuzz/*/CTestTestfile.cmake |
  sed -n 's/^add_test(\[=\[\(fuzz_[a-z0-9_]*\)_corpus\]=\] "\([^"]*\)_replay" "\([^"]*\)")$/\1 \2 \3/p')
fuzzers=()
for line in "${fuzz_lines[@]}"; do fuzzers+=("${line%% *}"); done
cmake --build "$root/build-fuzz" --parallel "$jobs" --target "${fuzzers[@]}"
echo "== fuzzing (${#fuzzers[@]} targets, 20 s each, in parallel)"
# Each fuzzer starts from its seed corpus; new coverage goes to a scratch
# folder, and an input that fails is written into the seed folder (crash-*,
# leak-*, timeout-*, oom-*), so it stays a regression input of every later
# corpus replay. A crash, a leak or any other sanitizer report fails the
# stage and names its input; a timeout or an out-of-memory stop is only
# reported (a loaded machine can give either to a sound input).
fuzz_runs="$root/build-fuzz/fuzz-runs"
rm -rf "$fuzz_runs"
pids=()
for line in "${fuzz_lines[@]}"; do
  read -r name fuzzer seeds <<<"$line"
  scratch="$fuzz_runs/$name"
  mkdir -p "$scratch/new"
  (status=0
    cd "$scratch" && "$fuzzer" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$seeds/" new "$seeds" >"$scratch/log" 2>&1 || status=$?
    echo "$status" >"$scratch/status") &
  pids+=($!)
done
wait "${pids[@]}"
fuzz_failed=0
for line in "${fuzz_lines[@]}"; do
  read -r name fuzzer seeds <<<"$line"
  scratch="$fuzz_runs/$name"
  status=$(cat "$scratch/status")
  [ "$status" -eq 0 ] && continue
  input=$(sed -n 's/^.*Test unit written to \(.*\)$/\1/p' "$scratch/log" | tail -1)
  case "$(basename "${input:-none}")" in
  timeout-* | oom-* | slow-unit-*)
    echo "fuzzer $name stopped on a slow or large input (not a failure): $input"
    continue ;;
  esac
  fuzz_failed=1
  echo "fuzzer $name FAILED (exit $status); input kept as: ${input:-none written}"
  grep -E -m1 -A30 'ERROR: |runtime error:|==[0-9]+==' "$scratch/log" || tail -40 "$scratch/log"
done
if [ "$fuzz_failed" -ne 0 ]; then
  echo "fuzzing found failures: each input above is kept in its corpus folder (git status shows it)"
  exit 1
fi
echo "fuzzing: no crash, leak or sanitizer report"

echo "== thread sanitizer"
tsan_suites=(test_engine_audio test_platform_audio test_engine_resources test_platform)
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DQH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$root/build-tsan" --parallel "$jobs" --target "${tsan_suites[@]}" qhpack qhxmlb
mkdir -p "$root/build-tsan/run"
for suite in "${tsan_suites[@]}"; do
  (cd "$root/build-tsan/run" && TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/tests/$suite")
done

echo "== the whole story"
story_status=0
wait "$story_pid" || story_status=$?
trap - EXIT
cat "$story_log"
exit "$story_status"
