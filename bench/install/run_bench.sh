#!/usr/bin/env bash
# Whole-install benchmark against `7zz x -mmt=1` on the very archive the setup program
# embeds: the full-size client folder packed by the build's own packing step
# (bench/extract/payload.sh), in solid blocks of at most 64 MiB.
#   silent  `updater setup_bench` (the setup program with /Silentinstall) from its start
#           until the update-result message arrives;
#   update  the same once more on that machine: an update over the install just made, every
#           file replaced (each old one set aside until the update is complete);
#   wizard  setup_bench without arguments, offscreen, driven as the wizard tests drive it
#           (wizard_install.py): from the click on Install until the window shows the
#           success page.
#   silent, N CPUs  the silent install with the setup pinned with taskset to 1, 2 and 4
#           processors (BENCH_CPU_SETS, default "0 0,1 0-3"), so that it decodes with as many
#           threads, against 7zz pinned the same way.
# Each on a fresh machine root; the rounds run in turn after one warm-up round. Per run: wall
# time, user and system seconds and peak memory of the setup process (the whole process, for
# the wizard) and of 7zz; then minimum, median and maximum of each, the ratios of the
# medians (silent and wizard to 7zz's, the wizard to the silent install's, each pinned setup
# to the 7zz pinned the same way) and the wall ratios round by round, with the load average.
# Every install folder is checked against 7zz's output.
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
exec \$SETUP_PIN /usr/bin/time -f '%U %S %M' -o "\$SETUP_TIMES" "$setup" "\$@"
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

# Prints "wall user sys peakKiB" of one silent install on a new machine root; a first argument
# pins the setup (as a command prefix, "taskset -c 0"); a second, "update", installs over what
# the machine holds instead.
silent_install() {
  local pin=${1:-} root="$scratch/machine" times="$scratch/setup.times" answer start end
  rm -f "$times"
  if [ "${2:-}" != update ]; then
    rm -rf "$root"
    new_machine "$root"
  fi
  sync
  start=$(now)
  answer=$(WINLAYER_ROOT="$root" SETUP_TIMES="$times" SETUP_PIN="$pin" "$updater" --timeout 600 "$scratch/setup" ||
    true)
  end=$(now)
  if [ "$answer" != success ]; then
    echo "The silent install answered '$answer'." >&2
    exit 1
  fi
  for _ in $(seq 100); do [ -s "$times" ] && break; sleep 0.1; done
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$times")"
}

# Prints "wall user sys peakKiB" of 7zz extracting the payload; a first argument pins it.
reference() {
  local pin=${1:-} out="$scratch/ref" times="$scratch/ref.times" start end
  rm -rf "$out" "$times"
  sync
  start=$(now)
  $pin /usr/bin/time -f '%U %S %M' -o "$times" 7zz x -mmt=1 -y -bso0 -bsp0 -o"$out" "$payload"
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
cpu_sets=${BENCH_CPU_SETS:-0 0,1 0-3}
row() { printf '%6.2f s %5.2f %5.2f %s MiB' "$1" "$2" "$3" "$(mib "$4")"; }
groups=("silent" "wizard" "7zz x -mmt=1" "update")
for cpus in $cpu_sets; do groups+=("silent, cpus $cpus" "7zz x -mmt=1, cpus $cpus"); done
printf '%-7s' run
for group in "${groups[@]}"; do printf ' %-31s' "$group: wall user sys peak"; done
echo
for i in $(seq 0 "$runs"); do
  label=$([ "$i" = 0 ] && echo warm-up || echo "$i")
  values=() line=$(printf '%-7s' "$label")
  read -r sw su ss sm < <(silent_install)
  read -r rw ru rs rp < <(reference)
  same_files
  read -r uw uu us um < <(silent_install "" update)
  same_files
  read -r ww wu ws wm < <(wizard_install)
  values+=("$sw $su $ss $sm" "$ww $wu $ws $wm" "$rw $ru $rs $rp" "$uw $uu $us $um")
  for cpus in $cpu_sets; do
    read -r pw pu ps pm < <(silent_install "taskset -c $cpus")
    read -r qw qu qs qm < <(reference "taskset -c $cpus")
    same_files
    values+=("$pw $pu $ps $pm" "$qw $qu $qs $qm")
  done
  for v in "${values[@]}"; do
    # shellcheck disable=SC2086
    line+=" $(row $v)  "
  done
  echo "$line load $(cut -d' ' -f1 /proc/loadavg)"
  [ "$i" = 0 ] || echo "${values[*]}" >>"$results"
done
echo "Every install folder held the same files as 7zz's output."
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "${groups[@]}" <<'SUMMARY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
groups = sys.argv[2:]
names = ("wall s", "user s", "sys s", "peak MiB")
def column(k, scale=1.0):
    return [r[k] / scale for r in rows]
for g, group in enumerate(groups):
    print("%s, min/median/max:" % group)
    for k, name in enumerate(names):
        values = column(4 * g + k, 1024.0 if k == 3 else 1.0)
        print("  %-9s %8.2f %8.2f %8.2f" % (name, min(values), statistics.median(values), max(values)))
def ratio(a, b, k=0):
    return statistics.median(column(4 * a + k)) / statistics.median(column(4 * b + k))
pairs = [("silent / 7zz", 0, 2), ("wizard / 7zz", 1, 2), ("wizard / silent", 1, 0), ("update / 7zz", 3, 2),
         ("update / silent", 3, 0)]
for g in range(4, len(groups), 2):
    pairs.append(("%s / %s" % (groups[g], groups[g + 1]), g, g + 1))
print("ratios of the medians (wall; user + sys in brackets):")
for label, a, b in pairs:
    cpu = (statistics.median([r[4 * a + 1] + r[4 * a + 2] for r in rows]) /
           statistics.median([r[4 * b + 1] + r[4 * b + 2] for r in rows]))
    rounds = [r[4 * a] / r[4 * b] for r in rows]
    print("  %-47s %.2f (%.2f); round by round min %.2f, median %.2f, max %.2f (%d rounds)" % (
        label, ratio(a, b), cpu, min(rounds), statistics.median(rounds), max(rounds), len(rounds)))
SUMMARY
