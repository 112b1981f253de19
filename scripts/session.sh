# Sourced by the test and run scripts: the Wine environment, one Xvfb display
# and one persistent wineserver for the whole run, and the build folder.
# Several checkouts can run at once when each sets its own WINEPREFIX and
# KYV_BUILD_DIR.

KYV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-kyvolon}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine's crash debugger is turned off: a crashing test then ends at once with
# a failure instead of waiting under Xvfb for a crash dialog nobody closes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
KYV_BUILD_DIR="${KYV_BUILD_DIR:-$KYV_ROOT/build}"
# The compiler cache sees paths below the checkout's parent folder as
# relative ones, so several checkouts (git worktrees) side by side share it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$KYV_ROOT")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
KYV_XVFB_PID=""
KYV_STARTED_WINESERVER=""

kyv_configure_and_build() {
  cmake -S "$KYV_ROOT" -B "$KYV_BUILD_DIR" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$KYV_ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$KYV_BUILD_DIR" -j "$(nproc)"
}

# Starts Xvfb on the first free display number from 90 up and exports DISPLAY.
kyv_start_display() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  KYV_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "session: Xvfb did not start on :$n" >&2
  return 1
}

# One persistent wineserver for the prefix, so each test process starts fast.
# Wine's own services (services.exe, winedevice.exe, ...) start with the
# first Wine process and inherit its standard handles; starting them here, on
# /dev/null, keeps them from holding a test's output pipe open.
kyv_start_wineserver() {
  wineserver -p >/dev/null 2>&1 || true
  KYV_STARTED_WINESERVER=1
  /usr/lib/wine/wine64 cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

# Printing is real: CUPS with the PDF printer (cups-pdf), which Wine offers
# as its default printer. Its jobs land in the printer's Out folder as
# "<document title>*-job_<n>.pdf". Each Wine prefix prints into a folder of
# its own inside the prefix, never into the user's home, so checkouts whose
# suites run at once never read each other's files and a run leaves the
# user's folders as it found them: the prefix $HOME/.wine-<name> gets an
# instance of the PDF printer, "PDF-<name>" (device cups-pdf:/<name>,
# configuration cups-pdf-<name>.conf), writing to <prefix>/PDF, and CUPS's
# PRINTER variable makes it the default printer that Wine takes. Where no
# instance can be made (no right to write CUPS's configuration), the
# shared printer "PDF" and its own folder ($HOME/PDF) serve. The daemon is
# left running for later runs (other checkouts may print too).
kyv_pdf_instance="$(basename "$WINEPREFIX")"
kyv_pdf_instance="${kyv_pdf_instance#.wine-}"
kyv_pdf_instance="$(printf '%s' "$kyv_pdf_instance" | tr -c 'A-Za-z0-9_-' '_')"
[ -n "$kyv_pdf_instance" ] || kyv_pdf_instance="kyvolon"
KYV_PDF_PRINTER="PDF-$kyv_pdf_instance"
KYV_PDF_FOLDER="$WINEPREFIX/PDF"
kyv_start_printing() {
  command -v cupsd >/dev/null 2>&1 || return 0
  if ! pgrep -x cupsd >/dev/null 2>&1; then
    mkdir -p /var/run/cups
    cupsd >/dev/null 2>&1 || return 0
    for _ in $(seq 1 50); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || true
  fi
  lpadmin -d PDF >/dev/null 2>&1 || true
  local conf="/etc/cups/cups-pdf-$kyv_pdf_instance.conf"
  mkdir -p "$KYV_PDF_FOLDER"
  if [ ! -f "$conf" ] || ! grep -qx "Out $KYV_PDF_FOLDER" "$conf"; then
    printf 'Out %s\nGrp lpadmin\nDecodeHexStrings 1\n' "$KYV_PDF_FOLDER" >"$conf" 2>/dev/null || true
  fi
  if ! lpstat -p "$KYV_PDF_PRINTER" >/dev/null 2>&1; then
    lpadmin -p "$KYV_PDF_PRINTER" -v "cups-pdf:/$kyv_pdf_instance" -E \
            -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || true
  fi
  if [ -f "$conf" ] && grep -qx "Out $KYV_PDF_FOLDER" "$conf" && lpstat -p "$KYV_PDF_PRINTER" >/dev/null 2>&1; then
    export PRINTER="$KYV_PDF_PRINTER"
  else
    KYV_PDF_PRINTER="PDF"
    KYV_PDF_FOLDER="$HOME/PDF"   # no printer of its own: the shared one
  fi
  mkdir -p "$KYV_PDF_FOLDER"
  export KYV_PDF_FOLDER
}

# Says what the prefix measures and prints with (the faces Wine gives the
# program's fonts, its font links and replacements, the default printer),
# so that a run that fails on another machine shows its cause.
kyv_describe_prefix() {
  echo "prefix: $WINEPREFIX ($(wine --version 2>/dev/null || echo 'wine: unknown version'))"
  echo "prefix fonts: $(ls "$WINEPREFIX/drive_c/windows/Fonts" 2>/dev/null | tr '\n' ' ')"
  grep -h -A12 -E '^\[Software\\\\Wine\\\\Fonts\\\\Replacements\]|FontLink\\\\SystemLink\]' \
       "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" 2>/dev/null | grep -E '^"' | cut -c1-160 |
    sed 's/^/prefix font link: /' || true
  echo "checkout: $KYV_ROOT (${#KYV_ROOT} characters)"
  local tool="$KYV_BUILD_DIR/bin/prefixfaces.exe"
  if [ -f "$tool" ]; then
    wine "$tool" </dev/null 2>/dev/null | tr -d '\r' || echo "prefixfaces: did not run"
  fi
  echo "cups: $(lpstat -d 2>/dev/null || echo 'no default printer') PRINTER=${PRINTER:-} pdf folder ${KYV_PDF_FOLDER:-}"
}

kyv_stop_session() {
  if [ -n "$KYV_STARTED_WINESERVER" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$KYV_XVFB_PID" ]; then kill "$KYV_XVFB_PID" >/dev/null 2>&1 || true; fi
}
