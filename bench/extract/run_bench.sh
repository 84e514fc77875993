#!/usr/bin/env bash
# Extraction benchmark: the setup program's extraction (Unzip7zip, through the Windows
# layer) against `7zz x -mmt=1` on the same payload, the full-size client folder packed by
# the build's own packing step (bench/extract/payload.sh), each pinned with taskset to 1, 2
# and 4 processors in turn (the setup takes one decoding thread per processor, 7zz one
# thread). Prints each run's wall time and peak memory (from /usr/bin/time -v), the load
# average, and per processor count the medians with their ratio.
#   bench/extract/run_bench.sh [BUILD_DIR] [RUNS]      (default: build, 5 runs)
# BENCH_CPU_SETS names the processor sets (default "0 0,1 0-3").
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}

cmake --build "$build" --target unzip_bench winlayer >/dev/null
. "$top/bench/extract/payload.sh"
payload=$(bench_payload "$top" "$build")

root=$(mktemp -d /tmp/extract-bench-XXXXXX)
trap 'rm -rf "$root"' EXIT
export WINLAYER_ROOT="$root"
printf '[System]\nUILanguage=1033\n[Drives]\nC=drive_c,fixed\n' >"$root/machine.ini"
mkdir -p "$root/drive_c"
ln "$payload" "$root/drive_c/Active.7z" 2>/dev/null || cp "$payload" "$root/drive_c/Active.7z"

# Runs a command under /usr/bin/time -v; prints "<wall seconds> <peak KiB>".
measure() {
  local report
  report=$(mktemp)
  /usr/bin/time -v "$@" >/dev/null 2>"$report"
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; wall = s }
    /Maximum resident set size/ { peak = $2 }
    END { printf "%.3f %d\n", wall, peak }' "$report"
  rm -f "$report"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cpu_sets=${BENCH_CPU_SETS:-0 0,1 0-3}
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %-8s %-22s %s\n' run cpus "setup extraction" "7zz x -mmt=1"
results=$(mktemp)
for i in $(seq 1 "$runs"); do
  for cpus in $cpu_sets; do
    rm -rf "$root/drive_c/out" "$root/ref"
    read -r t p < <(measure taskset -c "$cpus" "$build/bin/unzip_bench" 'C:\Active.7z' 'C:\out')
    read -r rt rp < <(measure taskset -c "$cpus" 7zz x -mmt=1 -y -bso0 -bsp0 -o"$root/ref" "$payload")
    printf '%-4s %-8s %8.3f s %8d KiB   %8.3f s %8d KiB\n' "$i" "$cpus" "$t" "$p" "$rt" "$rp"
    echo "$cpus $t $p $rt $rp" >>"$results"
    if ! diff -r -q "$root/drive_c/out" "$root/ref" >/dev/null; then
      echo "The two extractions differ." >&2
      exit 1
    fi
  done
done
echo "Every extraction produced the same files as 7zz."
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

for cpus in $cpu_sets; do
  st=$(awk -v c="$cpus" '$1 == c { print $2 }' "$results" | median)
  sp=$(awk -v c="$cpus" '$1 == c { print $3 }' "$results" | median)
  rt=$(awk -v c="$cpus" '$1 == c { print $4 }' "$results" | median)
  rp=$(awk -v c="$cpus" '$1 == c { print $5 }' "$results" | median)
  awk -v c="$cpus" -v st="$st" -v sp="$sp" -v rt="$rt" -v rp="$rp" 'BEGIN {
    printf "cpus %-6s median: setup extraction %.3f s, peak %d MiB; 7zz x -mmt=1 %.3f s, peak %d MiB; ratio %.2f\n",
      c, st, sp / 1024, rt, rp / 1024, st / rt }'
done
rm -f "$results"
