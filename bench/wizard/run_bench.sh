#!/usr/bin/env bash
# Wizard benchmark: start of OXSetup until its window shows the start page, and the click on
# Install until the progress page, each over whole processes on fresh temporary machines
# (offscreen), with min/median/max.
#   bench/wizard/run_bench.sh [BUILD_DIR] [RUNS]      (default: build, 10 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-10}

cmake --build "$build" --target OXSetup winlayer skinshot setuplog updater >/dev/null
bin="$build/bin"
export OXSETUP="$bin/OXSetup" WINLAYER="$bin/winlayer" SKINSHOT="$bin/skinshot" SETUPLOG="$bin/setuplog" \
  UPDATER="$bin/updater" PYTHONDONTWRITEBYTECODE=1
python3 "$top/bench/wizard/wizard_bench.py" "$runs"
