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
ctest --test-dir "$KYV_BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
