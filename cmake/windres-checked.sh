#!/bin/sh
# cmake/windres-checked.sh <windres> <arguments...>
# Runs the resource compiler and fails the build when it reports a resource
# id given twice for one kind ("duplicate value"): the second definition
# would silently replace the first in the library.
out=$("$@" 2>&1)
rc=$?
[ -n "$out" ] && printf '%s\n' "$out" >&2
if [ $rc -eq 0 ] && printf '%s\n' "$out" | grep -q "duplicate value"; then
  echo "windres-checked: a resource id is defined twice for one kind" >&2
  exit 1
fi
exit $rc
