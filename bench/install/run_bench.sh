#!/usr/bin/env bash
# Whole-install benchmark: a silent install (`updater setup_bench`, which starts the setup
# program with /Silentinstall, until the update-result message arrives) on a fresh machine
# root each run, against `7zz x -mmt=1` on the very archive the setup program embeds; the
# payload has the shipped client's size. The two run in turn after one warm-up pair. Per run:
# wall time (updater started to answered; 7zz started to ended), user and system seconds
# and peak memory of the setup process and of 7zz (/usr/bin/time); then minimum, median and
# maximum of each, the ratios of the medians and the wall ratio pair by pair. Every run's
# install folder is checked against 7zz's output.
#   bench/install/run_bench.sh [BUILD_DIR] [RUNS]      (default: build, 5 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}

. "$top/bench/extract/payload.sh"
payload=$(bench_payload "$top" "$build")
cmake --build "$build" --target setup_bench updater >/dev/null
setup="$build/bench/install/setup_bench"
updater="$build/bin/updater"

scratch=$(mktemp -d /tmp/install-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# The updater starts this in place of the setup program, so that the setup process's own
# times and peak memory are recorded even when the updater has its answer first.
cat >"$scratch/setup" <<WRAPPER
#!/bin/sh
exec /usr/bin/time -f '%U %S %M' -o "\$SETUP_TIMES" "$setup" "\$@"
WRAPPER
chmod +x "$scratch/setup"

now() { echo "${EPOCHREALTIME/,/.}"; }

# A fresh machine root, as the install tests make them.
new_machine() {
  local root=$1
  mkdir -p "$root"
  printf '[System]\nUILanguage=1033\nIsAdmin=1\nUserName=me\nArchitecture=x64\n[Drives]\nC=drive_c,fixed\n' \
    >"$root/machine.ini"
}

# Prints "wall user sys peakKiB" of one silent install on a new machine root.
silent_install() {
  local root="$scratch/machine" times="$scratch/setup.times" answer start end
  rm -rf "$root" "$times"
  new_machine "$root"
  sync
  start=$(now)
  answer=$(WINLAYER_ROOT="$root" SETUP_TIMES="$times" "$updater" --timeout 600 "$scratch/setup" || true)
  end=$(now)
  if [ "$answer" != success ]; then
    echo "The silent install answered '$answer'." >&2
    exit 1
  fi
  for _ in $(seq 100); do [ -s "$times" ] && break; sleep 0.1; done
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$times")"
}

# Prints "wall user sys peakKiB" of 7zz extracting the payload.
reference() {
  local out="$scratch/ref" times="$scratch/ref.times" start end
  rm -rf "$out" "$times"
  sync
  start=$(now)
  /usr/bin/time -f '%U %S %M' -o "$times" 7zz x -mmt=1 -y -bso0 -bsp0 -o"$out" "$payload"
  end=$(now)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$times")"
}

same_files() {
  local installed="$scratch/machine/drive_c/Users/me/AppData/Roaming/Corvexa"
  if ! diff -r -q "$installed" "$scratch/ref" >/dev/null; then
    echo "The install folder differs from 7zz's output." >&2
    exit 1
  fi
}

results="$scratch/results"
: >"$results"
printf '%-7s %-34s %s\n' run "silent install: wall user sys peak" "7zz x -mmt=1: wall user sys peak"
for i in $(seq 0 "$runs"); do
  read -r sw su ss sm < <(silent_install)
  read -r rw ru rs rp < <(reference)
  same_files
  label=$([ "$i" = 0 ] && echo warm-up || echo "$i")
  printf '%-7s %6.2f s %5.2f %5.2f %7.1f MiB   %6.2f s %5.2f %5.2f %7.1f MiB\n' "$label" \
    "$sw" "$su" "$ss" "$(awk -v k="$sm" 'BEGIN { print k / 1024 }')" \
    "$rw" "$ru" "$rs" "$(awk -v k="$rp" 'BEGIN { print k / 1024 }')"
  [ "$i" = 0 ] || echo "$sw $su $ss $sm $rw $ru $rs $rp" >>"$results"
done
echo "Every install folder held the same files as 7zz's output."

python3 - "$results" <<'SUMMARY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
names = ("wall s", "user s", "sys s", "peak MiB")
def column(k, scale=1.0):
    return [r[k] / scale for r in rows]
print("%-9s %-26s %-26s %s" % ("", "silent install min/med/max", "7zz x -mmt=1 min/med/max", "ratio of medians"))
for k, name in enumerate(names):
    scale = 1024.0 if k == 3 else 1.0
    a, b = column(k, scale), column(k + 4, scale)
    ma, mb = statistics.median(a), statistics.median(b)
    print("%-9s %7.2f %7.2f %7.2f    %7.2f %7.2f %7.2f    %.2f" % (name, min(a), ma, max(a), min(b), mb, max(b),
                                                                   ma / mb if mb else float("nan")))
pairs = [r[0] / r[4] for r in rows]
print("wall ratio pair by pair: min %.2f, median %.2f, max %.2f (%d pairs)" % (
    min(pairs), statistics.median(pairs), max(pairs), len(pairs)))
SUMMARY
