#!/bin/sh
# Times a Save Test's commit and a Load Test's read of a vehicle set (set_commit_bench) in this tree
# and in an earlier revision of it, in one run, each against its plain baseline (write, sync and
# rename; read whole), and prints how each compares. The aim: no slower than the earlier revision.
#   bench/set_commit.sh [REVISION]      (default: HEAD~1)
set -eu
. "$(dirname "$0")/build.sh"
rev=${1:-HEAD~1}

bench_build commit set_commit_bench
now=$build

# The earlier revision, with this benchmark's source (it may not have it), built beside this one.
earlier=$(mktemp -d)
trap 'git -C "$root" worktree remove --force "$earlier/src" >/dev/null 2>&1 || true; rm -rf "$earlier"' EXIT
git -C "$root" worktree add --detach -q "$earlier/src" "$rev"
cp "$here/set_commit_bench.cpp" "$earlier/src/bench/"
launcher=""
command -v ccache >/dev/null 2>&1 && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake -S "$earlier/src" -B "$earlier/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_BENCH=ON \
    -DMORVEL_TESTS=OFF $launcher >/dev/null
cmake --build "$earlier/build" --target set_commit_bench >/dev/null

# Alternated, twice each, so that neither build runs only while the machine is busier.
for round in 1 2; do
    "$earlier/build/bench/set_commit_bench" --benchmark_format=json >"$earlier/run$round.json"
    "$now/bench/set_commit_bench" --benchmark_format=json >"$now/set_commit$round.json"
done
python3 - "$rev" "$earlier/run1.json" "$earlier/run2.json" "$now/set_commit1.json" "$now/set_commit2.json" <<'PY'
import json, sys
def times(files):
    best = {}
    for f in files:
        for b in json.load(open(f))["benchmarks"]:
            if b.get("error_occurred"):
                sys.exit("%s: %s" % (b["name"], b.get("error_message", "failed")))
            name = b["name"].split("/")[0]
            best[name] = min(best.get(name, float("inf")), b["real_time"])
    return best
rev = sys.argv[1]
old, new = times(sys.argv[2:4]), times(sys.argv[4:6])
for work, base in (("BM_SaveTestCommit", "BM_BaselineWriteSyncRename"), ("BM_LoadTestRead", "BM_BaselineReadWhole")):
    r_old, r_new = old[work] / old[base], new[work] / new[base]
    print("%-18s %-8s %7.3f ms  (%5.2fx its baseline)   this tree %7.3f ms  (%5.2fx its baseline)   %s"
          % (work, rev[:8], old[work], r_old, new[work], r_new,
             "no slower" if r_new <= r_old * 1.10 else "SLOWER"))
PY
