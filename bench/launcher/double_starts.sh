#!/usr/bin/env bash
# Double starts of the client: PAIRS times, two copies of Corvexa.exe started at the same
# moment in one logon session of a fresh machine. Each time exactly one copy must become the
# first copy (runs its event loop, logs "Application inited" once) and the other must end
# with exit code 0 without a line in the log. Prints the tally and exits 1 on any failure.
# Usage: bench/launcher/double_starts.sh [BUILD_FOLDER] [PAIRS]   (defaults: build, 1000)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
pairs=${2:-1000}
program=$build/bin/client/2.25.0.337/Corvexa.exe

root=$(mktemp -d /tmp/double-starts-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$root"' EXIT
mkdir -p "$root/tmp"
printf '[Drives]\nC=drive_c,fixed\n' >"$root/machine.ini"
export WINLAYER_ROOT=$root TMPDIR=$root/tmp QT_QPA_PLATFORM=offscreen WINLAYER_SESSION_ID=1
unset CORVEXA_TEST_CONTROL

log=""
offset=0  # size of the log before the current pair: process ids come round again
count() {  # lines of the current pair in the client's log that match
  [[ -n $log ]] || log=$(find "$root" -name client.log -print -quit)
  if [[ -n $log ]]; then tail -c +$((offset + 1)) "$log" | grep -c "$1" || true; else echo 0; fi
}
has() { [[ $(count "\[$1\] <$2> $3") != 0 ]]; }
alive() { kill -0 "$1" 2>/dev/null && [[ $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) != Z ]]; }

# Waits up to 30 s for the condition (a command); false when it never held.
within() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.05; done
  return 1
}
one_ended() { ! alive "$a" || ! alive "$b"; }

failures=0
started=$(date +%s)
for ((pair = 1; pair <= pairs; pair++)); do
  if [[ -n $log ]]; then offset=$(stat -c %s "$log"); fi
  "$program" >/dev/null 2>&1 & a=$!
  "$program" >/dev/null 2>&1 & b=$!
  problem=""
  running="$a $b"  # copies not yet waited for: an id waited for may belong to anyone next
  if ! within one_ended; then
    problem="both copies still run after 30 s"
  else
    if alive "$a"; then first=$a later=$b; else first=$b later=$a; fi
    code=0
    wait "$later" || code=$?
    running=$first
    if [[ $code != 0 ]]; then
      problem="the later copy ended with $code"
    elif ! alive "$first"; then
      problem="no copy runs"
    elif ! within has "$first" 200 "event loop running"; then
      problem="the first copy never ran its event loop"
    elif [[ $(count "\[$first\] <300> Application inited") != 1 ]]; then
      problem="the first copy did not log its start once"
    elif [[ $(count "\[$later\] ") != 0 ]]; then
      problem="the later copy wrote to the log"
    fi
  fi
  # shellcheck disable=SC2086
  kill -TERM $running 2>/dev/null || true
  # shellcheck disable=SC2086
  wait $running 2>/dev/null || true
  if [[ -n $problem ]]; then
    failures=$((failures + 1))
    echo "pair $pair: $problem (copies $a and $b)" >&2
  fi
  if ((pair % 100 == 0)); then echo "$pair pairs, $failures failed" >&2; fi
done
echo "$pairs double starts in $(($(date +%s) - started)) s: $((pairs - failures)) with exactly one first copy, $failures failed"
[[ $failures == 0 ]]
