# Sanitizer run-time options for the test runs; sourced by scripts/test and scripts/tsan.
# Every program the tests start inherits them. Any report ends the program with exit code 86
# and leaves a file in $SANITIZER_REPORTS, which the scripts check after the tests, so a report
# from a child whose exit code no test looks at still fails the run.
sanitizer_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${SANITIZER_REPORTS:?set SANITIZER_REPORTS to an empty folder before sourcing}"
mkdir -p "$SANITIZER_REPORTS"
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:log_path=$SANITIZER_REPORTS/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$sanitizer_dir/ubsan.supp:log_path=$SANITIZER_REPORTS/ubsan"
export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:exitcode=86:second_deadlock_stack=1:log_path=$SANITIZER_REPORTS/tsan"

# Prints every report left in $SANITIZER_REPORTS; fails when there is one.
sanitizer_reports_clean() {
  local reports=("$SANITIZER_REPORTS"/*)
  [ -e "${reports[0]}" ] || return 0
  echo "sanitizer reports:" >&2
  for report in "${reports[@]}"; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  return 1
}
