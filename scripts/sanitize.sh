#!/usr/bin/env bash
# The whole test suite and a headless race of every level per pilot under the address and
# undefined-behaviour sanitizers (float-cast-overflow included), built with clang in
# build-sanitize/. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh clang-14 libclang-rt-14-dev
jobs="${JOBS:-$(nproc)}"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release \
    -DKESTREL_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$jobs" --target kestrelmark engine_tests game_tests

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0"
# Mesa unloads its driver at exit, which leaves its one leak report without names to match;
# kept loaded, the report names the driver and the suppression takes it.
mesa=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
[ -e "$mesa" ] && export LD_PRELOAD="$mesa"
ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
levels=$(python3 -c 'import json; print("\n".join(e["levelSceneName"] for e in json.load(open("assets/LevelProgression.json"))["sceneLevelsNames"]))')
while IFS= read -r level; do
    for pilot in good idle; do
        build-sanitize/kestrelmark --headless --level "$level" --races 1 --pilot "$pilot" \
            --seed 3 --data-dir "$data/$pilot" >/dev/null 2>"$data/race.log" || {
            tail -60 "$data/race.log"
            echo "sanitize: $level with the $pilot pilot failed"
            exit 1
        }
    done
done <<<"$levels"
echo "sanitize: tests and races clean"
