#!/usr/bin/env bash
# Seeded mutation run over the return-file reader and the calculation, under AddressSanitizer
# and UndefinedBehaviorSanitizer. Not part of `make test`.
#
#   tests/mutation/run.sh [INPUTS] [SEED] [JOBS]      (defaults: 100000 20221231 4)
#
# Builds build-mutation/ (or $MUTATION_BUILD) with both sanitizers, runs the inputs in shards
# on JOBS cores, and ends with one summary. Any sanitizer report, crash or hang stops its
# input only: the input is written to build-mutation/failures/ and the shard goes on after it.
# Exit status 0 only when there was no crash, no sanitizer report, no hang and no input that
# read as complete with a shape no complete return has.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${MUTATION_BUILD:-$root/build-mutation}
inputs=${1:-100000}
seed=${2:-20221231}
jobs=${3:-4}
shard=2500

san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    "-DCMAKE_CXX_FLAGS=$san" "-DCMAKE_EXE_LINKER_FLAGS=$san" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$san" "-DCMAKE_MODULE_LINKER_FLAGS=$san" >/dev/null
cmake --build "$build" -j "$jobs" --target mutate_returns

out=$build/mutation-run
rm -rf "$out"
mkdir -p "$out" "$build/failures"
driver=$build/bin/mutate_returns
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:exitcode=23
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=24
# The Qt platform plugin keeps its screen objects to the end; lsan.supp names those frames only.
export LSAN_OPTIONS=exitcode=25:suppressions=$root/tests/mutation/lsan.supp:print_suppressions=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_RUNTIME_DIR=$home

# One shard: runs its inputs; after an abnormal end it records the input and goes on after it.
run_shard() {
    local first=$1 count=$2 end=$(($1 + $2)) log=$out/shard-$1
    local at=$first status
    while [ "$at" -lt "$end" ]; do
        set +e
        "$driver" --seed "$seed" --first "$at" --count $((end - at)) \
            --progress "$log.progress" >>"$log.out" 2>>"$log.err"
        status=$?
        set -e
        if [ "$status" -le 1 ]; then
            return 0
        fi
        local bad
        bad=$(tr -d '\n' <"$log.progress")
        echo "input $bad status $status" >>"$log.failures"
        "$driver" --seed "$seed" --dump "$bad" "$build/failures/input-$seed-$bad.r22" \
            2>/dev/null || true
        at=$((bad + 1))
    done
}
export -f run_shard
export driver seed out build

start=$(date +%s)
for ((f = 0; f < inputs; f += shard)); do
    n=$((inputs - f < shard ? inputs - f : shard))
    echo "$f $n"
done | xargs -P "$jobs" -n 2 bash -c 'run_shard "$0" "$1"'
seconds=$(($(date +%s) - start))

# Totals of the summary lines, and the abnormal ends by kind.
awk '/^inputs/ { for (i = 3; i < NF; i += 2) t[$i] += $(i + 1) }
     END { printf "read: complete %d, partial %d, refused %d, password %d\n",
                  t["complete"], t["partial"], t["refused"], t["password"];
           printf "complete with an unexplained shape: %d; complete read back otherwise: %d\n",
                  t["bad-shape"], t["bad-reread"] }' "$out"/shard-*.out
count_files() { (grep -l "$1" "$out"/shard-*.err 2>/dev/null || true) | wc -l; }
count_lines() { cat "$out"/shard-*.err 2>/dev/null | (grep -c "$1" || true); }
failures=$(cat "$out"/shard-*.failures 2>/dev/null | wc -l || true)
asan=$(count_files 'ERROR: AddressSanitizer')
ubsan=$(count_lines 'runtime error:')
leaks=$(count_files 'ERROR: LeakSanitizer')
hangs=$(count_lines '^hang:')
bad=$(count_lines '^shape:\|^reread:')
echo "inputs $inputs, seed $seed, $jobs jobs, $seconds s"
echo "abnormal ends: $failures (AddressSanitizer in $asan shards, UBSan reports $ubsan," \
    "leak reports in $leaks shards, hangs $hangs); unexplained shapes and rereads: $bad"
[ "$failures" -eq 0 ] && [ "$bad" -eq 0 ]
