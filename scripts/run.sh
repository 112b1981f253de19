#!/usr/bin/env bash
# Installs what is missing, builds, writes our sample family file (five
# generations, names in many scripts) and starts Kyvolon.exe on it under
# Wine. With a display (DISPLAY set and reachable) the program runs there
# until it is closed; without one it runs under Xvfb, a screenshot of what
# it shows is saved, and the program is then ended. Arguments replace the
# sample file as the program's command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/session.sh
kyv_configure_and_build
exe="$KYV_BUILD_DIR/bin/Kyvolon.exe"
wine64=/usr/lib/wine/wine64
shown=0
if [ -n "${DISPLAY:-}" ] && xset q >/dev/null 2>&1; then
  shown=1
else
  # The display comes first: a Wine session begun without one keeps a
  # desktop that cannot show the program's windows.
  kyv_start_display
  kyv_start_wineserver
  trap kyv_stop_session EXIT
fi
if [ $# -eq 0 ]; then
  mkdir -p "$KYV_BUILD_DIR/sample"
  sample="$(winepath -w "$KYV_BUILD_DIR/sample/sample-family.kyv" 2>/dev/null)"
  "$wine64" "$KYV_BUILD_DIR/bin/KyvSample.exe" "$sample"
  set -- "$sample"
fi
if [ "$shown" = 1 ]; then
  exec "$wine64" "$exe" "$@"
fi
"$wine64" "$exe" "$@" &
prog=$!
sleep "${KYV_SHOT_DELAY:-8}"
shot="$KYV_BUILD_DIR/screenshot.png"
xwd -root -silent | convert xwd:- "$shot"
echo "run: no display here; the program ran under Xvfb and its screen is saved in $shot"
kill "$prog" >/dev/null 2>&1 || true
wineserver -k >/dev/null 2>&1 || true
