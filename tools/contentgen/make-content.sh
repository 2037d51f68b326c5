#!/usr/bin/env bash
# Produces the content files in a program folder when they are missing or older than the
# builder: installs the inputs, builds contentgen and runs it.
#   tools/contentgen/make-content.sh PROGRAM_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
inputs="${MOZHI_INPUTS:-$repo/build/inputs}"
data="$repo/../shared/data"
builder="$repo/build/tools/contentgen/contentgen"
files=(hanzi.edt hanzi.dbf chengyu.edt chengyu.dbf ciyu.edt ciyu.dbf enci.edt enci.dbf sici.idb sici.dbf
       zclb.db gdwx.dbf riched.dll kangxi.db)

cmake --build "$repo/build" -j2 --target contentgen >/dev/null
stale=0
for f in "${files[@]}"; do
    if [ ! -f "$out/$f" ] || [ "$out/$f" -ot "$builder" ]; then stale=1; fi
done
if [ "$stale" = 0 ]; then
    exit 0
fi
bash "$here/install-inputs.sh" "$inputs"
"$builder" --inputs "$inputs" --data "$data" --out "$out"
# The stroke animations derive from Arphic's fonts: their licence travels with the content.
cp "$inputs/npm/hanzi-writer-data/ARPHICPL.TXT" "$out/"
