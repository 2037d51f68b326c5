#!/usr/bin/env bash
# make-content.sh decides from its stamp whether the content is current: on a stand-in
# repository whose builder, input installer and cmake are small scripts (no data is fetched),
# a failed or killed run must be run again even though older content files are in place. Without
# the open data, the builders that need none still build, the files missing are named, and
# run.sh starts the program all the same.
#   tst_make_content.sh PATH/TO/make-content.sh PATH/TO/run.sh
set -euo pipefail
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
repo="$root/repo"
app="$root/app"
builder="$repo/build/tools/contentgen/contentgen"
files=(hanzi.edt hanzi.dbf chengyu.edt chengyu.dbf ciyu.edt ciyu.dbf enci.edt enci.dbf sici.idb sici.dbf
       zclb.db gdwx.dbf riched.dll kangxi.db)
no_data=(ciyu.edt ciyu.dbf enci.edt enci.dbf sici.idb sici.dbf kangxi.db) # made without the open data
mkdir -p "$repo/tools/contentgen" "$(dirname "$builder")" "$root/bin" "$root/shared/data"
cp "$1" "$repo/tools/contentgen/make-content.sh"
cat >"$repo/tools/contentgen/install-inputs.sh" <<'SCRIPT'
mkdir -p "$1/npm/hanzi-writer-data" && echo licence >"$1/npm/hanzi-writer-data/ARPHICPL.TXT"
SCRIPT
printf '#!/bin/sh\nexit 0\n' >"$root/bin/cmake"
chmod +x "$root/bin/cmake"
export PATH="$root/bin:$PATH"

# A builder of the given version: exits with $FAKE_EXIT, having written every file when it is 0
# (contentgen leaves the old files alone when a builder fails). Without the data folder it writes
# only the files that need none, says so and exits 3, as contentgen does.
make_builder() {
    cat >"$builder" <<SCRIPT
#!/usr/bin/env bash
while [ \$# -gt 0 ]; do
    [ "\$1" = --out ] && out="\$2"
    [ "\$1" = --data ] && data="\$2"
    shift
done
echo "$1" >>"$root/runs"
if [ ! -d "\$data" ]; then
    for f in ${no_data[*]}; do echo "$1" >"\$out/\$f"; done
    echo "no open-data folder at \$data (content/SOURCES.md says what goes there)"
    exit 3
fi
if [ "\${FAKE_EXIT:-0}" = 0 ]; then
    for f in ${files[*]}; do echo "$1" >"\$out/\$f"; done
fi
exit "\${FAKE_EXIT:-0}"
SCRIPT
    chmod +x "$builder"
}
runs() { [ -f "$root/runs" ] && wc -l <"$root/runs" || echo 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }
make_content() { MOZHI_INPUTS="$root/inputs" bash "$repo/tools/contentgen/make-content.sh" "$app" >/dev/null 2>&1; }

make_builder v1
make_content || fail "first run"
[ "$(runs)" = 1 ] || fail "the first run did not build"
[ -f "$app/.content-stamp" ] || fail "no stamp after a good run"
make_content || fail "second run"
[ "$(runs)" = 1 ] || fail "built again although nothing changed"

# A new builder fails: the run fails, the old files stay, and no stamp says they are current,
# even with the old files newer than the builder.
make_builder v2
touch -d '2001-01-01' "$builder"
if FAKE_EXIT=1 make_content; then fail "a failed builder passed"; fi
[ "$(runs)" = 2 ] || fail "the changed builder did not run"
[ ! -f "$app/.content-stamp" ] || fail "stamp left after a failed run"
[ "$(cat "$app/chengyu.edt")" = v1 ] || fail "old files not left in place"
if FAKE_EXIT=137 make_content; then fail "a killed builder passed"; fi
[ "$(runs)" = 3 ] || fail "a failed run was not run again"
make_content || fail "run after the failures"
[ "$(runs)" = 4 ] || fail "a killed run was not run again"
[ "$(cat "$app/chengyu.edt")" = v2 ] || fail "files not rebuilt"
make_content || fail "run after the rebuild"
[ "$(runs)" = 4 ] || fail "built again after a good run"

# A content file gone missing brings the run back.
rm "$app/riched.dll"
make_content || fail "run for a missing file"
[ "$(runs)" = 5 ] || fail "a missing file did not rebuild"
[ -f "$app/riched.dll" ] || fail "the missing file was not rebuilt"

# Without the open-data folder: the files that need none are built, those missing named in one
# line, and the status says so. The same state again is current; the data put in place rebuilds.
rm -rf "$app"
without_data() { MOZHI_DATA="$root/no-data" MOZHI_INPUTS="$root/inputs" bash "$repo/tools/contentgen/make-content.sh" "$app"; }
status=0
said="$(without_data 2>&1 >/dev/null)" || status=$?
[ "$status" = 3 ] || fail "status $status without the data folder"
[ "$(runs)" = 6 ] || fail "the builders that need no data did not run"
for f in "${no_data[@]}"; do [ -f "$app/$f" ] || fail "$f not built without the data folder"; done
[ "$(printf '%s\n' "$said" | wc -l)" = 1 ] || fail "more than one line for the missing files: $said"
for f in hanzi.edt chengyu.dbf zclb.db gdwx.dbf riched.dll; do
    [[ "$said" == *"$f"* ]] || fail "$f not named: $said"
done
[[ "$said" != *ciyu.edt* && "$said" == *"$root/no-data"* ]] || fail "the line names the wrong files or no folder: $said"
status=0
without_data >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] && [ "$(runs)" = 6 ] || fail "built again without the data (status $status)"
rm "$app/ciyu.edt"
status=0
without_data >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] && [ "$(runs)" = 7 ] && [ -f "$app/ciyu.edt" ] || fail "a file gone missing was not rebuilt"
make_content || fail "run with the data in place"
[ "$(runs)" = 8 ] || fail "the data put in place did not rebuild"
for f in "${files[@]}"; do [ -f "$app/$f" ] || fail "$f not built with the data in place"; done

# run.sh: with content missing for want of data the program starts, with a failed build it does not.
mkdir -p "$repo/scripts" "$repo/build/app"
cp "$2" "$repo/scripts/run.sh"
printf 'exit 0\n' >"$repo/scripts/install-deps.sh"
printf 'exit 0\n' >"$repo/scripts/build.sh"
printf '#!/bin/sh\necho started >>"%s/started"\n' "$root" >"$repo/build/app/mozhi"
chmod +x "$repo/build/app/mozhi"
run() { MOZHI_DATA="$root/${1}" MOZHI_INPUTS="$root/inputs" bash "$repo/scripts/run.sh"; }
said="$(run no-data 2>&1 >/dev/null)" || fail "run.sh failed without the data folder"
[ "$(cat "$root/started")" = started ] || fail "the program was not started without the data folder"
[[ "$said" == *riched.dll* ]] || fail "run.sh did not name the missing files: $said"
rm "$root/started"
if FAKE_EXIT=1 run shared/data >/dev/null 2>&1; then fail "run.sh passed a failed build"; fi
[ ! -f "$root/started" ] || fail "the program was started after a failed build"
echo "PASS: make-content.sh stamp, content without the open data, run.sh"
