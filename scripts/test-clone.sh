#!/usr/bin/env bash
# Runs the README's test command as a new user's machine would: in a fresh
# clone of this checkout's HEAD at a 150-character path, with a Wine prefix
# made anew by scripts/setup.sh alone. A test that leans on the developer's
# folder, its length, or what an old prefix holds fails here. Commit first:
# the clone holds HEAD, not the work tree. CI runs it (.ci/run); run it
# before landing a test that measures text, paths or time.
#   KYV_CLONE_BASE    folder the clone goes under (default $HOME/kyv-clone;
#                     emptied first)
#   KYV_CLONE_LENGTH  characters of the clone's path (default 150)
#   KYV_CLONE_PREFIX  the Wine prefix made anew (default $HOME/.wine-kyvclone)
# Arguments go to ctest, as with scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rev="$(git -C "$root" rev-parse HEAD)"
base="${KYV_CLONE_BASE:-$HOME/kyv-clone}"
length="${KYV_CLONE_LENGTH:-150}"
prefix="${KYV_CLONE_PREFIX:-$HOME/.wine-kyvclone}"

# The clone's folder: <base>/<one long folder name>/kyvolon, padded to the
# length asked for.
pad=$(( length - ${#base} - 1 - 8 ))   # "/" and "/kyvolon"
if [ "$pad" -lt 1 ]; then
  echo "test-clone: $base is too long for a $length-character path" >&2
  exit 2
fi
name="a-folder-of-the-user-with-a-long-name"
while [ "${#name}" -lt "$pad" ]; do name="$name-and-longer"; done
name="${name:0:$pad}"
dest="$base/$name/kyvolon"

rm -rf "$base"
mkdir -p "$base/$name"
git clone --quiet --no-checkout "$root" "$dest"
git -C "$dest" checkout --quiet --detach "$rev"
# The shared test data lies beside the project, as in the developer's tree.
if [ -d "$root/../shared" ]; then
  ln -sfn "$(cd "$root/../shared" && pwd)" "$base/$name/shared"
fi
echo "test-clone: $rev at $dest (${#dest} characters), new prefix $prefix"

rm -rf "$prefix" "$prefix"-cp*
export WINEPREFIX="$prefix"
unset KYV_BUILD_DIR
exec bash "$dest/scripts/test.sh" "$@"
