#!/usr/bin/env bash
# Rebuilding the Resource folder over one the game has written to leaves "Resource/profile" as it was: the
# same files with the same bytes and times. Arguments: the resource builder and the content folder.
set -euo pipefail
mkres=$1 content=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brinnock-profile-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$mkres" "$content" "$tmp/Resource"
profile="$tmp/Resource/profile"
[ -d "$profile" ] || { echo "FAIL: the build makes no profile folder"; exit 1; }
# What a played game leaves there: settings, the language, a save, the dropped file, a folder of its own.
printf 'U\0q\0d\0\0\0\2\1\0\0\0\1\2\22\70\22\41\125\1\3\7text_JP' >"$profile/settings.bin"
printf '\1' >"$profile/lang"
head -c 4096 /dev/urandom >"$profile/profile0"
cp "$content/text_EN/words.txt" "$profile/debug"
mkdir -p "$profile/keep"
printf 'kept\n' >"$profile/keep/note.txt"

state() {
    (cd "$profile" && find . -printf '%y %p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(state)
sleep 0.05
"$mkres" "$content" "$tmp/Resource"
after=$(state)
if [ "$before" != "$after" ]; then
    echo "FAIL: the rebuild changed Resource/profile:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
echo "PASS"
