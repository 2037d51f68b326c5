#!/usr/bin/env bash
# The recordings' copy into the program folder, on a stand-in collection:
#   tst_copy_recordings.sh CMAKE COPY_SCRIPT
set -euo pipefail
cmake_bin="$1"
script="$2"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
copy() { "$cmake_bin" -DDATA="$work/data/audio-cmn" -DOUT="$work/app/audio" -P "$script"; }

# No collection: a note, no folder, no failure (the program then reads with the speech voice).
out="$(copy 2>&1)" || fail "a missing collection fails the build"
echo "$out" | grep -q "No recordings" || fail "no note about the missing recordings: $out"
[ ! -e "$work/app/audio" ] || fail "an audio folder without recordings"

# The collection as it comes: read-only files, names in Chinese, a README with the licence.
mkdir -p "$work/data/audio-cmn/syllables" "$work/data/audio-cmn/words"
printf 'zhong1' >"$work/data/audio-cmn/syllables/cmn-zhong1.mp3"
printf 'hm1' >"$work/data/audio-cmn/syllables/cmn-_hm1.mp3"
printf 'zhongwen' >"$work/data/audio-cmn/words/cmn-中文.mp3"
printf 'CC-by-sa' >"$work/data/audio-cmn/README.md"
printf 'not ours' >"$work/data/audio-cmn/other.txt"
chmod -R a-w "$work/data"
copy >/dev/null
for f in syllables/cmn-zhong1.mp3 syllables/cmn-_hm1.mp3 words/cmn-中文.mp3 README.md; do
    cmp -s "$work/data/audio-cmn/$f" "$work/app/audio/$f" || fail "$f not copied as it is"
done
[ ! -e "$work/app/audio/other.txt" ] || fail "a file beside the recordings was copied"
# (By the mode bits: the tests may run as root, for whom every file is writable.)
[ "$(stat -c %a "$work/app/audio/words/cmn-中文.mp3")" = 644 ] ||
    fail "the copies are not writable by their owner (a clean could not remove them)"

# A second run copies nothing that is already there: a copy changed in place stays as it is.
printf 'changed' >"$work/app/audio/words/cmn-中文.mp3"
touch -r "$work/data/audio-cmn/words/cmn-中文.mp3" "$work/app/audio/words/cmn-中文.mp3"
copy >/dev/null
[ "$(cat "$work/app/audio/words/cmn-中文.mp3")" = changed ] || fail "a file with the same time was copied again"
# A newer recording in the collection replaces the copy.
chmod u+w "$work/data/audio-cmn/words"
chmod u+w "$work/data/audio-cmn/words/cmn-中文.mp3"
printf 'zhongwen2' >"$work/data/audio-cmn/words/cmn-中文.mp3"
touch -d '+1 minute' "$work/data/audio-cmn/words/cmn-中文.mp3"
copy >/dev/null
[ "$(cat "$work/app/audio/words/cmn-中文.mp3")" = zhongwen2 ] || fail "a changed recording was not copied"
echo "copy of the recordings: ok"
