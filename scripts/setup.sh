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
  fonts-noto-cjk
  # A TrueType (glyf) Japanese face: under the Japanese code page the
  # program's face choice takes it over WenQuanYi Zen Hei, whose hinted
  # strokes drop out at dialog sizes (Noto CJK is not TrueType to Wine).
  fonts-vlgothic
  python3 zip unzip
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # The printed pages' text boxes and drawn lines (tools/check_layout.py).
  python3-pdfminer
  # RTF reports read back by other programs (large; no recommends); with
  # pandoc it also makes the help documents (doc/).
  libreoffice-writer unrtf fonts-noto-cjk pandoc
  # The help file: chmcmd compiles it, extract_chmLib reads it back.
  fp-utils libchm-bin
  # The entry texts' web page checked and shown by other programs.
  tidy chromium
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
source "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"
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
# The user's Documents, Desktop and media folders are folders of the prefix
# itself. Wine makes them links to $HOME, the same folder for every prefix,
# so the program's file dialogs (which start in Documents) showed the home
# folder with the printed PDFs and everything else in it.
for folder in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
  if [ -L "$folder" ]; then
    rm -f "$folder"
    mkdir -p "$folder"
  fi
done
# Without a window manager (Xvfb), let Wine draw window frames and captions
# itself, so screenshots show them.
if [ ! -f "$WINEPREFIX/.kyv-unmanaged" ]; then
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w || true
  touch "$WINEPREFIX/.kyv-unmanaged"
fi

# Wine's own fonts (Tahoma, Marlett for the caption buttons) are not found
# in Debian's Wine unless they lie in the prefix's Fonts folder. Greek,
# Cyrillic, CJK and Hangul reach the program's faces only through font links
# and replacements: DejaVu Sans first (Greek with its polytonic letters,
# Cyrillic), then Noto Sans CJK (kanji, kana, hanzi and Hangul, hinted for
# small sizes, with Latin of its own), Droid Sans Fallback last. Text is
# smoothed in grey (no colour fringes in screenshots).
# Debian's fonts-noto-core is left out on purpose: its two hundred faces
# would all be enumerated by the program's face choice at every start.
# The marker holds the version of these settings: a prefix made with an
# older version gets the new ones on the next run. Wine keeps one code page
# per prefix (HKCU\Software\Wine\Fonts, "Codepages") and rewrites the links
# of Tahoma, Microsoft Sans Serif and Lucida Sans Unicode and the dialog
# faces' substitutes whenever a process starts under another one: the tests'
# copies that run under other code pages have prefixes of their own
# (scripts/codepage-prefix.sh), and links that are not ours (a prefix used
# otherwise) are set again here.
# Noto Sans CJK's outlines are hinted in one direction only: smoothed in
# grey at dialog sizes, its upright strokes spread over two pale pixel
# columns (七 reads like 十 in an edit field). The prefix holds copies of its
# two weights that ask for plain drawing up to 16 pixels per em
# (scripts/plain-small-font.py); Wine takes the prefix's copy of a face.
kyv_fonts_version=4
if [ "$(cat "$WINEPREFIX/.kyv-fonts" 2>/dev/null)" != "$kyv_fonts_version" ] ||
   ! grep -q '^"Tahoma"=str(7):"DejaVuSans.ttf' "$WINEPREFIX/system.reg" 2>/dev/null; then
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp -f /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts"/ 2>/dev/null || true
  for weight in Regular Bold; do
    noto="/usr/share/fonts/opentype/noto/NotoSansCJK-$weight.ttc"
    if [ -f "$noto" ]; then
      python3 "$(dirname "${BASH_SOURCE[0]}")/plain-small-font.py" "$noto" "$fonts/NotoSansCJK-$weight.ttc" 16
    fi
  done
  kyv_import_fonts
  wineserver -w || true
  echo "$kyv_fonts_version" > "$WINEPREFIX/.kyv-fonts"
fi
