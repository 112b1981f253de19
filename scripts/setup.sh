#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine and
# prepares the Wine prefix. Idempotent: a second run installs nothing new.
set -euo pipefail

PKGS=(
  cmake make ninja-build ccache
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  libz-mingw-w64-dev
  googletest
  wine wine64
  xvfb xauth x11-apps imagemagick
  fonts-wine fonts-wqy-zenhei fonts-dejavu-core fonts-droid-fallback
  python3 zip unzip
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # RTF reports read back by other programs (large; no recommends).
  libreoffice-writer unrtf fonts-noto-cjk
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
# Drive K: of the prefix is a CD-ROM drive over a folder of the prefix: the
# Photo CD tests write a disc's files there and read them as from a disc.
if [ ! -f "$WINEPREFIX/.kyv-cdrom" ]; then
  mkdir -p "$WINEPREFIX/kyv-cdrom"
  ln -sfn "$WINEPREFIX/kyv-cdrom" "$WINEPREFIX/dosdevices/k:"
  /usr/lib/wine/wine64 reg add 'HKLM\Software\Wine\Drives' /v 'k:' /d cdrom /f >/dev/null 2>&1 || true
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-cdrom"
fi
# Without a window manager (Xvfb), let Wine draw window frames and captions
# itself, so screenshots show them.
if [ ! -f "$WINEPREFIX/.kyv-unmanaged" ]; then
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-unmanaged"
fi

# Wine's own fonts (Tahoma, Marlett for the caption buttons) are not found
# in Debian's Wine unless they lie in the prefix's Fonts folder; Greek,
# Cyrillic and CJK reach dialog fonts and captions only through font links
# and replacements.
if [ ! -f "$WINEPREFIX/.kyv-fonts" ]; then
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp -f /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts"/ 2>/dev/null || true
  reg() { /usr/lib/wine/wine64 reg add "$@" /f >/dev/null 2>&1 || true; }
  link='DejaVuSans.ttf,DejaVu Sans\0DroidSansFallbackFull.ttf,Droid Sans Fallback\0wqy-zenhei.ttc,WenQuanYi Zen Hei'
  syslink='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  reg "$syslink" /v Tahoma /t REG_MULTI_SZ /d "$link"
  reg "$syslink" /v "Tahoma Bold" /t REG_MULTI_SZ /d "$link"
  repl='HKCU\Software\Wine\Fonts\Replacements'
  for face in "MS UI Gothic" SimSun PMingLiU "Microsoft YaHei" "Microsoft JhengHei" "Meiryo UI" "Yu Gothic UI" "MS Gothic"; do
    reg "$repl" /v "$face" /t REG_SZ /d "Droid Sans Fallback"
  done
  for face in Gulim "Malgun Gothic"; do
    reg "$repl" /v "$face" /t REG_SZ /d "WenQuanYi Zen Hei"
  done
  # Faces that lack CJK reach it through the same links.
  cjk='DroidSansFallbackFull.ttf,Droid Sans Fallback\0wqy-zenhei.ttc,WenQuanYi Zen Hei'
  for face in "DejaVu Sans" "DejaVu Sans Bold" "DejaVu Serif" "DejaVu Serif Bold"; do
    reg "$syslink" /v "$face" /t REG_MULTI_SZ /d "$cjk"
  done
  reg 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-fonts"
fi
