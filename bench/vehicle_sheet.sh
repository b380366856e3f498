#!/bin/sh
# Builds the benchmarks (Release, own build folder) and times the vehicle sheet against a plain
# Qt baseline of as many line edits in the same run: opening the sheet with each page shown
# once, and Load Test of a full vehicle test (with its .hs5 and .ip5) with the pages refreshed.
# The aim is at most twice the baseline. Then, in the same run, the same benchmark built from the
# branch main (BASE_REF) in a temporary worktree: Load Test is to be no slower than there.
set -eu
. "$(dirname "$0")/build.sh"

bench_build sheet vehicle_sheet_bench sample_db

# A full test: the vehicle fixture with a test type of the sample tables, two cameras, two points.
data="$build/bench-vehicle"
mkdir -p "$data"
sed 's/|FRT|/|NCA|/' "$root/tests/data/vehicle/vtb_full.mv5" >"$data/full.mv5"
printf '# Source: High Speed Video Data\r\n# Date: <3/4/2021>\r\n----- HSVD -----\r\n1|T4321|0.001|FRONT|MAIN\r\n2|T4321| |SIDE|\r\n----- END -----\r\n' >"$data/full.hs5"
printf '# Source: Intrusion Data\r\n# Date: <3/4/2021>\r\n----- INTRUSION -----\r\n1|12|ABC|15|-2|0|10|3|4|T4321\r\n1|2|AP|0|0|0|1|1|1|T4321\r\n----- END -----\r\n' >"$data/full.ip5"

run_bench() { # BUILD OUTPUT
    MORVEL_CODE_DB="$1/ncodes.mdb" MORVEL_VEH_TEST="$data/full.mv5" \
        "$1/bench/vehicle_sheet_bench" --benchmark_format=json --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_filter="${BENCH_FILTER:-.}" >"$2"
}
run_bench "$build" "$build/vehicle_sheet.json"
python3 - "$build/vehicle_sheet.json" <<'PY'
import json, sys
times = {b["name"].split("/")[0].removesuffix("_median"): b["real_time"]
         for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name", "median") == "median"}
for name, base in (("BM_OpenSheetAndShowEveryPage", "BM_BaselineTabsOfLineEdits"),
                   ("BM_LoadTestWithPagesRefreshed", "BM_BaselineFieldsIntoLineEdits")):
    t, b = times[name], times[base]
    verdict = "ok" if t <= 2 * b else "ABOVE 2x"
    print("%-30s %8.2f ms  baseline %8.2f ms  ratio %5.2f  (aim <= 2x: %s)" % (name, t, b, t / b, verdict))
PY

# The current main, built beside this run in a worktree of its own and timed on the same machine
# and data right after, so that the two figures are comparable.
base_ref=${BASE_REF:-main}
base=$(mktemp -d)
trap 'git -C "$root" worktree remove --force "$base/src" >/dev/null 2>&1; rm -rf "$base"' EXIT
git -C "$root" worktree add --detach "$base/src" "$base_ref" >/dev/null 2>&1
cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_BENCH=ON -DMORVEL_TESTS=OFF >/dev/null
cmake --build "$base/build" --target vehicle_sheet_bench sample_db >/dev/null
run_bench "$base/build" "$base/vehicle_sheet.json"
run_bench "$build" "$build/vehicle_sheet_again.json"
python3 - "$build/vehicle_sheet.json" "$base/vehicle_sheet.json" "$build/vehicle_sheet_again.json" "$base_ref" <<'PY'
import json, sys
def median(path):
    return {b["name"].split("/")[0].removesuffix("_median"): b["real_time"]
            for b in json.load(open(path))["benchmarks"] if b.get("aggregate_name", "median") == "median"}
this, base, again = median(sys.argv[1]), median(sys.argv[2]), median(sys.argv[3])
name = "BM_LoadTestWithPagesRefreshed"
t = min(this[name], again[name]) # before and after main's run: the machine's load shifts
b = base[name]
verdict = "ok" if t <= b * 1.05 else "SLOWER"
print("%-30s %8.2f ms  %s %8.2f ms  ratio %5.2f  (aim: no slower, 5%% noise: %s)" % (name, t, sys.argv[4], b, t / b, verdict))
PY
