#!/usr/bin/env bash
# Produces the content files in a program folder unless the last complete run there was made by
# this same builder: installs the inputs, builds contentgen and runs it.
#   tools/contentgen/make-content.sh PROGRAM_FOLDER
#
# The open data that no registry carries is read from ../shared/data beside the repository, or
# from the folder MOZHI_DATA names. Without it (or without some of its files) contentgen leaves out
# the builders that need it, builds the others and says in one line what is missing; this script
# then names the content files the folder lacks and exits 3 (the program starts without them and
# greys the windows that need them). Exit status: 0 with every content file in place, 3 with some
# missing for want of open data, anything else when a build failed.
#
# A run counts as complete only once contentgen has built and checked every file and exited
# cleanly; it then writes the stamp file .content-stamp last. The stamp names the builder and the
# input installer it was made with, so a changed builder (or input set) rebuilds, and a failed or
# killed run, which leaves no stamp, is run again. A run left without open data writes a stamp
# that also holds the state of the open-data folder (its files and their sizes) and the content
# files it could not make: it is current while all three stay the same, so the open data put in
# place (or a content file gone missing) brings the run back. File times of the content files say
# nothing: contentgen keeps the old files when a builder fails.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
inputs="${MOZHI_INPUTS:-$repo/build/inputs}"
data="${MOZHI_DATA:-$repo/../shared/data}"
builder="$repo/build/tools/contentgen/contentgen"
stamp="$out/.content-stamp"
files=(hanzi.edt hanzi.dbf chengyu.edt chengyu.dbf ciyu.edt ciyu.dbf enci.edt enci.dbf sici.idb sici.dbf
       zclb.db gdwx.dbf riched.dll kangxi.db)

# The content files the folder lacks, on one line.
missing() {
    local f list=()
    for f in "${files[@]}"; do
        if [ ! -f "$out/$f" ]; then list+=("$f"); fi
    done
    echo "${list[*]}"
}
# The open-data folder's files and sizes, as one hash; "none" without the folder.
data_state() {
    if [ -d "$data" ]; then
        (cd "$data" && find . -type f -printf '%P %s\n' | LC_ALL=C sort | sha256sum | cut -d' ' -f1)
    else
        echo none
    fi
}
# Says which content files are missing, when any are, and returns 3; 0 when none are.
report_missing() {
    local lacking
    lacking="$(missing)"
    if [ -z "$lacking" ]; then return 0; fi
    echo "make-content.sh: $out lacks ${lacking// /, } (no open data for them at $(realpath -m "$data"));" \
         "the windows that need them stay grey" >&2
    return 3
}

cmake --build "$repo/build" -j2 --target contentgen >/dev/null
# Whatever the run's outcome, the language engine's snapshot of the headwords is made afresh from
# the files in place when they changed (a few seconds; nothing when it is current).
prepare_language() {
    local tool="$repo/build/app/mozhi-text"
    if [ -x "$tool" ] && [ -d "$out/language" ]; then
        "$tool" --folder "$out" prepare 2>/dev/null || echo "make-content.sh: the headwords' snapshot was not made" >&2
    fi
}
trap prepare_language EXIT
# The language engine's folder (word list, model of unknown words, word readings, polyphone
# model) has a stamp of its own and is cheap to check.
if [ -f "$here/make-language.sh" ]; then
    bash "$here/make-language.sh" "$out" "$inputs" "$data"
fi
made_by="$(sha256sum "$builder" "$here/install-inputs.sh" | cut -d' ' -f1 | tr '\n' ' ')"
if [ -f "$stamp" ]; then
    had="$(cat "$stamp")"
    if [ "$had" = "$made_by" ] && [ -z "$(missing)" ]; then
        exit 0
    fi
    if [ "$had" = "$(printf '%s\n%s\n%s' "$made_by" "$(data_state)" "$(missing)")" ]; then
        report_missing || exit $?
        exit 0
    fi
fi
rm -f "$stamp"
bash "$here/install-inputs.sh" "$inputs"
if [ -f "$here/make-language.sh" ]; then
    bash "$here/make-language.sh" "$out" "$inputs" "$data"
fi
status=0
"$builder" --inputs "$inputs" --data "$data" --out "$out" || status=$?
if [ "$status" != 0 ] && [ "$status" != 3 ]; then
    exit "$status"
fi
# The stroke animations derive from Arphic's fonts: their licence travels with the content.
cp "$inputs/npm/hanzi-writer-data/ARPHICPL.TXT" "$out/"
if [ "$status" = 0 ]; then
    printf '%s' "$made_by" >"$stamp.tmp"
else
    printf '%s\n%s\n%s' "$made_by" "$(data_state)" "$(missing)" >"$stamp.tmp"
fi
mv "$stamp.tmp" "$stamp"
report_missing
