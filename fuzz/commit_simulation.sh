#!/usr/bin/env bash
# Runs the randomized test of the set commit (CommitSimulationTest) over many seeds, longer than
# CI does, in the sanitizer build; the failing seed and step are printed with the failure.
#   fuzz/commit_simulation.sh [SEEDS] [STEPS] [FIRST_SEED]     e.g. fuzz/commit_simulation.sh 200 2000
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps"
morvel_install_deps

build="${MORVEL_TEST_BUILD:-$here/build-test}"
cmake --preset test -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target morvel_core_tests >/dev/null

seeds="${1:-100}"
steps="${2:-2000}"
first="${3:-$(date +%s)}"
echo "seeds $first .. $((first + seeds - 1)), $steps steps each"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
MORVEL_SIM_SEED="$first" MORVEL_SIM_SEEDS="$seeds" MORVEL_SIM_STEPS="$steps" \
    "$build/tests/morvel_core_tests" --gtest_filter='CommitSimulation*'
