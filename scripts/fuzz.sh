#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers)
# in build-fuzz/ and runs each for SECONDS (default 60), from seed corpora taken from assets/.
# Anything found is written to build-fuzz/findings/ and fails the run.
#   scripts/fuzz.sh            # a minute each
#   scripts/fuzz.sh 3600       # an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup.sh clang-14 libclang-rt-14-dev
jobs="${JOBS:-$(nproc)}"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release \
    -DKESTREL_SANITIZE=ON -DKESTREL_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzzSave fuzzLevel fuzzSettings

corpus=build-fuzz/corpus
mkdir -p "$corpus/save" "$corpus/level" "$corpus/settings" build-fuzz/findings
python3 - "$corpus/save" <<'PY'
import json, re, sys
# The new player's profile as the game writes it, and a played one.
text = open("scenes/sceneCatalog.h").read()
profile = "".join(re.findall(r'R"\((.*?)\)"', text.split("kNewPlayerProfile", 1)[1].split(";", 1)[0]))
open(sys.argv[1] + "/new", "w").write(profile)
played = json.loads(profile)
played.update(mainLevel=12, money=340, allMoney=5000, privacy=True, bikeSkinAvailable=[0, 2, 1])
open(sys.argv[1] + "/played", "w").write(json.dumps(played, separators=(",", ":")))
PY
cp assets/levels/*.json "$corpus/level/"
cp assets/GameplaySettings.json assets/LevelProgression.json "$corpus/settings/"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in Save Level Settings; do
    name="$(echo "$target" | tr '[:upper:]' '[:lower:]')"
    echo "fuzz: $target for ${seconds}s"
    "build-fuzz/fuzz/fuzz$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix="build-fuzz/findings/$name-" -print_final_stats=0 \
        "$corpus/$name" 2>"build-fuzz/fuzz$target.log" || {
        tail -40 "build-fuzz/fuzz$target.log"
        echo "fuzz: $target found a fault; the input is in build-fuzz/findings/"
        exit 1
    }
done
echo "fuzz: clean"
