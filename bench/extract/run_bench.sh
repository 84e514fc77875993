#!/usr/bin/env bash
# Extraction benchmark: the setup program's extraction (Unzip7zip, through the Windows
# layer) against `7zz x -mmt=1` on the same payload of the shipped client's size, in the
# same run, alternating. Prints each run's wall time and peak memory (from /usr/bin/time -v)
# and the medians with their ratio.
#   bench/extract/run_bench.sh [BUILD_DIR] [RUNS]      (default: build, 5 runs)
# The payload (about 145 MiB) is generated once into BUILD_DIR/bench/extract/ and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}

cmake --build "$build" --target unzip_bench winlayer >/dev/null
work="$build/bench/extract"
mkdir -p "$work"
payload="$work/payload.7z"
stamp="$work/payload.7z.generator"
# The version folder is named by the project version, as the build generated it.
version=$(sed -n 's/^#define CORVEXA_VERSION "\(.*\)"$/\1/p' "$build/generated/corvexa_version.h")
generator_hash=$({ cat "$top/bench/extract/make_bench_payload.py" "$top/tests/e2e/install/sevenzip.py"; echo "$version"; } | sha256sum)
if [ ! -f "$payload" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$generator_hash" ]; then
  echo "Generating the payload (once; about two minutes)..."
  python3 "$top/bench/extract/make_bench_payload.py" "$payload.tmp" "$version"
  mv "$payload.tmp" "$payload"
  echo "$generator_hash" >"$stamp"
fi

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

printf '%-4s %-22s %s\n' run "setup extraction" "7zz x -mmt=1"
setup_times=() setup_peaks=() ref_times=() ref_peaks=()
for i in $(seq 1 "$runs"); do
  rm -rf "$root/drive_c/out" "$root/ref"
  read -r t p < <(measure "$build/bin/unzip_bench" 'C:\Active.7z' 'C:\out')
  setup_times+=("$t") setup_peaks+=("$p")
  read -r rt rp < <(measure 7zz x -mmt=1 -y -bso0 -bsp0 -o"$root/ref" "$payload")
  ref_times+=("$rt") ref_peaks+=("$rp")
  printf '%-4s %8.3f s %8d KiB   %8.3f s %8d KiB\n' "$i" "$t" "$p" "$rt" "$rp"
done
if diff -r -q "$root/drive_c/out" "$root/ref" >/dev/null; then
  echo "Both extractions produced the same files."
else
  echo "The two extractions differ." >&2
  exit 1
fi

st=$(printf '%s\n' "${setup_times[@]}" | median)
sp=$(printf '%s\n' "${setup_peaks[@]}" | median)
rt=$(printf '%s\n' "${ref_times[@]}" | median)
rp=$(printf '%s\n' "${ref_peaks[@]}" | median)
echo "median: setup extraction $st s, peak $((${sp%.*} / 1024)) MiB; 7zz x -mmt=1 $rt s, peak $((${rp%.*} / 1024)) MiB"
awk -v a="$st" -v b="$rt" 'BEGIN { printf "time ratio (setup extraction / 7zz): %.2f\n", a / b }'
