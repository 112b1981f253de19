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
  python3 zip unzip
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # RTF reports read back by other programs (large; no recommends); with
  # pandoc it also makes the help documents (doc/).
  libreoffice-writer unrtf fonts-noto-cjk pandoc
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
# in Debian's Wine unless they lie in the prefix's Fonts folder. Greek,
# Cyrillic, CJK and Hangul reach the program's faces only through font links
# and replacements: DejaVu Sans first (Greek with its polytonic letters,
# Cyrillic), then Noto Sans CJK (kanji, kana, hanzi and Hangul, hinted for
# small sizes, with Latin of its own), Droid Sans Fallback last. Text is
# smoothed in grey (no colour fringes in screenshots).
# Debian's fonts-noto-core is left out on purpose: its two hundred faces
# would all be enumerated by the program's face choice at every start.
# The marker holds the version of these settings: a prefix made with an
# older version gets the new ones on the next run. Wine itself rewrites the
# links of Tahoma and Microsoft Sans Serif when a process starts under a
# CJK code page (the Japanese 8-bit test copies do): they are set again
# when they are not ours.
kyv_fonts_version=2
if [ "$(cat "$WINEPREFIX/.kyv-fonts" 2>/dev/null)" != "$kyv_fonts_version" ] ||
   ! grep -q '^"Tahoma"=str(7):"DejaVuSans.ttf' "$WINEPREFIX/system.reg" 2>/dev/null; then
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp -f /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts"/ 2>/dev/null || true
  # All settings go in one registry file, imported by one Wine process.
  python3 - "$WINEPREFIX/kyv-fonts.reg" <<'PY'
import sys

def text(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

def multi(*items):   # REG_MULTI_SZ as UTF-16LE hex
    data = ('\0'.join(items) + '\0\0').encode('utf-16-le')
    return 'hex(7):' + ','.join('%02x' % b for b in data)

regular = ['DejaVuSans.ttf,DejaVu Sans', 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP',
           'DroidSansFallbackFull.ttf,Droid Sans Fallback']
bold = ['DejaVuSans-Bold.ttf,DejaVu Sans', 'NotoSansCJK-Bold.ttc,Noto Sans CJK JP',
        'DroidSansFallbackFull.ttf,Droid Sans Fallback']
links = {}
# One link list per weight: each file is the face of that weight.
for face in ['Tahoma', 'Microsoft Sans Serif']:
    links[face] = regular
    links[face + ' Bold'] = bold
# Faces that have Greek and Cyrillic but lack CJK reach it through the CJK
# faces alone.
for face in ['DejaVu Sans', 'DejaVu Serif']:
    links[face] = regular[1:]
    links[face + ' Bold'] = bold[1:]
# The faces of Japanese, Chinese and Korean systems (edit controls and
# dialogs of those languages name them) are the matching Noto CJK face; those
# faces take the Latin letters they lack (such as r with caron), Greek and
# Cyrillic from DejaVu Sans.
replacements = {}
for region, faces in [('JP', ['MS UI Gothic', 'Meiryo UI', 'Meiryo', 'Yu Gothic UI', 'MS Gothic', 'MS PGothic',
                              'MS Mincho']),
                      ('SC', ['SimSun', 'NSimSun', 'Microsoft YaHei']),
                      ('TC', ['PMingLiU', 'MingLiU', 'Microsoft JhengHei']),
                      ('KR', ['Gulim', 'Dotum', 'Batang', 'Malgun Gothic'])]:
    links['Noto Sans CJK ' + region] = regular[:1]
    links['Noto Sans CJK ' + region + ' Bold'] = bold[:1]
    for face in faces:
        replacements[face] = 'Noto Sans CJK ' + region
        links[face] = regular[:1]

out = ['Windows Registry Editor Version 5.00', '',
       r'[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]']
out += ['%s=%s' % (text(k), multi(*v)) for k, v in links.items()]
out += ['', r'[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]']
out += ['%s=%s' % (text(k), text(v)) for k, v in replacements.items()]
# Grey smoothing (standard, not subpixel).
out += ['', r'[HKEY_CURRENT_USER\Control Panel\Desktop]', '"FontSmoothing"="2"',
        '"FontSmoothingType"=dword:00000001', '"FontSmoothingGamma"=dword:00000578',
        '"FontSmoothingOrientation"=dword:00000001']
out += ['', r'[HKEY_CURRENT_USER\Software\Wine\X11 Driver]', '"Decorated"="N"', '']
open(sys.argv[1], 'w', encoding='utf-16').write('\r\n'.join(out))
PY
  regfile="Z:${WINEPREFIX//\//\\}\\kyv-fonts.reg"
  /usr/lib/wine/wine64 regedit /S "$regfile" >/dev/null 2>&1 || true
  rm -f "$WINEPREFIX/kyv-fonts.reg"
  wineserver -w || true
  echo "$kyv_fonts_version" > "$WINEPREFIX/.kyv-fonts"
fi
