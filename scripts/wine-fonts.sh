# Sourced by setup.sh and codepage-prefix.sh: kyv_import_fonts imports the
# font settings of scripts/wine-fonts.py into $WINEPREFIX with one Wine
# process, which runs under the caller's code page (LC_ALL).
kyv_import_fonts() {
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  python3 "$dir/wine-fonts.py" "$WINEPREFIX/kyv-fonts.reg"
  /usr/lib/wine/wine64 regedit /S "Z:${WINEPREFIX//\//\\}\\kyv-fonts.reg" >/dev/null 2>&1 || true
  rm -f "$WINEPREFIX/kyv-fonts.reg"
}
