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
  fonts-wqy-zenhei fonts-droid-fallback fonts-dejavu-core
  python3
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
# Fonts: faces without CJK, Greek or Cyrillic reach those glyphs through font
# links, as the system's font linking does on Windows; CJK face names of
# dialogs and edit controls are replaced by fonts that exist here.
if [ ! -f "$WINEPREFIX/.kyv-fonts" ]; then
  link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  cjk='DroidSansFallbackFull.ttf,Droid Sans Fallback\0wqy-zenhei.ttc,WenQuanYi Zen Hei'
  for face in "Tahoma" "Tahoma Bold"; do
    /usr/lib/wine/wine64 reg add "$link" /v "$face" /t REG_MULTI_SZ /d "DejaVuSans.ttf,DejaVu Sans\0$cjk" /f >/dev/null 2>&1 || true
  done
  for face in "DejaVu Sans" "DejaVu Sans Bold" "DejaVu Serif" "DejaVu Serif Bold"; do
    /usr/lib/wine/wine64 reg add "$link" /v "$face" /t REG_MULTI_SZ /d "$cjk" /f >/dev/null 2>&1 || true
  done
  repl='HKCU\Software\Wine\Fonts\Replacements'
  for face in "MS UI Gothic" "SimSun" "PMingLiU" "Microsoft YaHei" "Microsoft JhengHei" "Meiryo UI" "Yu Gothic UI" "MS Gothic"; do
    /usr/lib/wine/wine64 reg add "$repl" /v "$face" /d "Droid Sans Fallback" /f >/dev/null 2>&1 || true
  done
  for face in "Gulim" "Malgun Gothic"; do
    /usr/lib/wine/wine64 reg add "$repl" /v "$face" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1 || true
  done
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-fonts"
fi
