#!/usr/bin/env bash
# Whole-install benchmark, on a payload of the shipped client's size, against `7zz x -mmt=1`
# on the very archive the setup program embeds:
#   silent  `updater setup_bench` (the setup program with /Silentinstall) from its start
#           until the update-result message arrives;
#   wizard  setup_bench without arguments, offscreen, driven as the wizard tests drive it
#           (wizard_install.py): from the click on Install until the window shows the
#           success page.
# Each on a fresh machine root; the three run in turn after one warm-up round. Per run: wall
# time, user and system seconds and peak memory of the setup process (the whole process, for
# the wizard) and of 7zz; then minimum, median and maximum of each, the ratios of the
# medians to 7zz's and the wall ratios round by round. Every install folder is checked
# against 7zz's output.
#   bench/install/run_bench.sh [BUILD_DIR] [RUNS]      (default: build, 5 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}

. "$top/bench/extract/payload.sh"
payload=$(bench_payload "$top" "$build")
cmake --build "$build" --target setup_bench updater winlayer skinshot >/dev/null
setup="$build/bench/install/setup_bench"
updater="$build/bin/updater"
export WINLAYER="$build/bin/winlayer" SKINSHOT="$build/bin/skinshot" PYTHONDONTWRITEBYTECODE=1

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

# Prints "wall user sys peakKiB" of one wizard install (which checks its install folder).
wizard_install() {
  python3 "$top/bench/install/wizard_install.py" "$setup" "$scratch/ref"
}

mib() { awk -v k="$1" 'BEGIN { printf "%7.1f", k / 1024 }'; }

results="$scratch/results"
: >"$results"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-7s %-31s %-31s %s\n' run "silent: wall user sys peak" "wizard: wall user sys peak" \
  "7zz x -mmt=1: wall user sys peak"
for i in $(seq 0 "$runs"); do
  read -r sw su ss sm < <(silent_install)
  read -r rw ru rs rp < <(reference)
  same_files
  read -r ww wu ws wm < <(wizard_install)
  label=$([ "$i" = 0 ] && echo warm-up || echo "$i")
  printf '%-7s %6.2f s %5.2f %5.2f %s MiB  %6.2f s %5.2f %5.2f %s MiB  %6.2f s %5.2f %5.2f %s MiB\n' "$label" \
    "$sw" "$su" "$ss" "$(mib "$sm")" "$ww" "$wu" "$ws" "$(mib "$wm")" "$rw" "$ru" "$rs" "$(mib "$rp")"
  [ "$i" = 0 ] || echo "$sw $su $ss $sm $ww $wu $ws $wm $rw $ru $rs $rp" >>"$results"
done
echo "Every install folder held the same files as 7zz's output."
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" <<'SUMMARY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
names = ("wall s", "user s", "sys s", "peak MiB")
def column(k, scale=1.0):
    return [r[k] / scale for r in rows]
print("%-9s %-24s %-24s %-24s %s" % ("", "silent min/med/max", "wizard min/med/max", "7zz x -mmt=1 min/med/max",
                                     "ratios silent, wizard"))
for k, name in enumerate(names):
    scale = 1024.0 if k == 3 else 1.0
    s, w, r = column(k, scale), column(k + 4, scale), column(k + 8, scale)
    ms, mw, mr = statistics.median(s), statistics.median(w), statistics.median(r)
    line = "%-9s" % name
    for values, median in ((s, ms), (w, mw), (r, mr)):
        line += " %7.2f %7.2f %7.2f " % (min(values), median, max(values))
    print(line + "  %.2f, %.2f" % ((ms / mr, mw / mr) if mr else (float("nan"),) * 2))
for name, k in (("silent", 0), ("wizard", 4)):
    rounds = [r[k] / r[8] for r in rows]
    print("%s wall ratio round by round: min %.2f, median %.2f, max %.2f (%d rounds)" % (
        name, min(rounds), statistics.median(rounds), max(rounds), len(rounds)))
SUMMARY
