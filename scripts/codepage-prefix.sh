#!/usr/bin/env bash
# scripts/codepage-prefix.sh CODEPAGE LOCALE
# Makes (once) the Wine prefix of the tests that run under another ANSI code
# page (LC_ALL=LOCALE, with LOCPATH as the tests set it): $WINEPREFIX-cpCODEPAGE.
# Wine keeps one code page per prefix and, whenever a process starts under
# another, rewrites the font links of Tahoma, Microsoft Sans Serif and Lucida
# Sans Unicode and the dialog faces' substitutes for that code page: in a
# shared prefix every switch between those copies and the other tests would
# take the fallback faces away from the windows drawn after it. The prefix
# holds registry files of its own and shares the files of $WINEPREFIX's
# drive C:, the CD-ROM folder and the root; its code page is recorded once
# (a first process under LOCALE) and the font settings are imported under it.
set -euo pipefail
codepage="$1"
locale="$2"
base="${WINEPREFIX:?}"
target="$base-cp$codepage"
source "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"
# The marker names the base prefix's font version and this layout.
want="$(cat "$base/.kyv-fonts" 2>/dev/null || echo 0)-1"
if [ "$(cat "$target/.kyv-codepage" 2>/dev/null)" = "$want" ] &&
   grep -q '^"Tahoma"=str(7):"DejaVuSans.ttf' "$target/system.reg" 2>/dev/null; then
  exit 0
fi
WINEPREFIX="$target" wineserver -k >/dev/null 2>&1 || true
rm -rf "$target"
mkdir -p "$target/dosdevices"
cp "$base/system.reg" "$base/user.reg" "$base/userdef.reg" "$base/.update-timestamp" "$target/"
ln -s "$base/drive_c" "$target/dosdevices/c:"
ln -s / "$target/dosdevices/z:"
[ -e "$base/dosdevices/k:" ] && ln -s "$(readlink "$base/dosdevices/k:")" "$target/dosdevices/k:"
export WINEPREFIX="$target" LC_ALL="$locale"
/usr/lib/wine/wine64 cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
kyv_import_fonts
wineserver -w || true
grep -q '^"Tahoma"=str(7):"DejaVuSans.ttf' "$target/system.reg" || { echo "codepage-prefix: font links not set in $target" >&2; exit 1; }
echo "$want" > "$target/.kyv-codepage"
