#!/usr/bin/env bash
# Builds and runs every benchmark program under Wine; each prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/session.sh
kyv_configure_and_build
kyv_start_wineserver
trap kyv_stop_session EXIT
for b in "$KYV_BUILD_DIR"/bin/bench_*.exe; do
  [ -e "$b" ] || continue
  echo "== $(basename "$b" .exe)"
  /usr/lib/wine/wine64 "$b" "$@"
done
