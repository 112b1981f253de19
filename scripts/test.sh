#!/usr/bin/env bash
# Installs what is missing, builds the program and the tests, and runs every
# test executable under Wine with one Xvfb display and one wineserver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/session.sh
kyv_configure_and_build
kyv_start_display
kyv_start_printing
kyv_start_wineserver
trap kyv_stop_session EXIT
kyv_describe_prefix || true
rc=0
ctest --test-dir "$KYV_BUILD_DIR" --output-on-failure -j "$(nproc)" "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  # The failed cases again, last, where a shortened log still shows them:
  # each case's output from its start to its FAILED line.
  log="$KYV_BUILD_DIR/Testing/Temporary/LastTest.log"
  if [ -f "$log" ]; then
    echo "Failed cases:"
    awk '/^\[ RUN      \]/ { n = 0 }
         { buf[n++] = $0 }
         /^\[  FAILED  \] .* \([0-9]+ ms\)$/ {
           for (i = 0; i < n && i < 40; ++i) print buf[i]
           if (n > 40) print "  ..."
           n = 0 }' "$log"
  fi
fi
exit "$rc"
