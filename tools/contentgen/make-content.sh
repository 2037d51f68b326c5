#!/usr/bin/env bash
# Produces the content files in a program folder unless the last complete run there was made by
# this same builder: installs the inputs, builds contentgen and runs it.
#   tools/contentgen/make-content.sh PROGRAM_FOLDER
#
# The open data that no registry carries is read from ../shared/data beside the repository, or
# from the folder MOZHI_DATA names.
#
# A run counts as complete only once contentgen has built and checked every file and exited
# cleanly; it then writes the stamp file .content-stamp last. The stamp names the builder and the
# input installer it was made with, so a changed builder (or input set) rebuilds, and a failed or
# killed run, which leaves no stamp, is run again. File times of the content files say nothing:
# contentgen keeps the old files when a builder fails.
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

if [ ! -d "$data" ]; then
    echo "make-content.sh: no open-data folder at $(realpath -m "$data") (MOZHI_DATA names another);" \
         "content/SOURCES.md says what goes there" >&2
    exit 1
fi

cmake --build "$repo/build" -j2 --target contentgen >/dev/null
made_by="$(sha256sum "$builder" "$here/install-inputs.sh" | cut -d' ' -f1 | tr '\n' ' ')"
current=1
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$made_by" ]; then current=0; fi
for f in "${files[@]}"; do
    if [ ! -f "$out/$f" ]; then current=0; fi
done
if [ "$current" = 1 ]; then
    exit 0
fi
rm -f "$stamp"
bash "$here/install-inputs.sh" "$inputs"
"$builder" --inputs "$inputs" --data "$data" --out "$out"
# The stroke animations derive from Arphic's fonts: their licence travels with the content.
cp "$inputs/npm/hanzi-writer-data/ARPHICPL.TXT" "$out/"
printf '%s' "$made_by" >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
