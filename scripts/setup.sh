#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine and
# prepares the Wine prefix. Idempotent: a second run installs nothing new.
set -euo pipefail

PKGS=(
  cmake make ninja-build
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  libz-mingw-w64-dev
  googletest
  wine wine64
  xvfb xauth x11-apps imagemagick
  fonts-wqy-zenhei
  python3 zip unzip
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Wine prefix: created once, reused by every later run.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-kyvolon}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
# Without a window manager (Xvfb), let Wine draw window frames and captions
# itself, so screenshots show them.
if [ ! -f "$WINEPREFIX/.kyv-unmanaged" ]; then
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-unmanaged"
fi
