#!/usr/bin/env bash
# make-content.sh decides from its stamp whether the content is current: on a stand-in
# repository whose builder, input installer and cmake are small scripts (no data is fetched),
# a failed or killed run must be run again even though older content files are in place.
#   tst_make_content.sh PATH/TO/make-content.sh
set -euo pipefail
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
repo="$root/repo"
app="$root/app"
builder="$repo/build/tools/contentgen/contentgen"
files=(hanzi.edt hanzi.dbf chengyu.edt chengyu.dbf ciyu.edt ciyu.dbf enci.edt enci.dbf sici.idb sici.dbf
       zclb.db gdwx.dbf riched.dll kangxi.db)
mkdir -p "$repo/tools/contentgen" "$(dirname "$builder")" "$root/bin" "$root/shared/data"
cp "$1" "$repo/tools/contentgen/make-content.sh"
cat >"$repo/tools/contentgen/install-inputs.sh" <<'SCRIPT'
mkdir -p "$1/npm/hanzi-writer-data" && echo licence >"$1/npm/hanzi-writer-data/ARPHICPL.TXT"
SCRIPT
printf '#!/bin/sh\nexit 0\n' >"$root/bin/cmake"
chmod +x "$root/bin/cmake"
export PATH="$root/bin:$PATH"

# A builder of the given version: exits with $FAKE_EXIT, having written every file when it is 0
# (contentgen leaves the old files alone when a builder fails).
make_builder() {
    cat >"$builder" <<SCRIPT
#!/usr/bin/env bash
while [ \$# -gt 0 ]; do [ "\$1" = --out ] && out="\$2"; shift; done
echo "$1" >>"$root/runs"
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

# Without the open-data folder: one line naming the folder and where its sources are listed, and
# nothing installed or built.
rm "$app/riched.dll"
if said="$(MOZHI_DATA="$root/no-data" MOZHI_INPUTS="$root/inputs" bash "$repo/tools/contentgen/make-content.sh" "$app" 2>&1)"; then
    fail "a missing data folder passed"
fi
[ "$(printf '%s\n' "$said" | wc -l)" = 1 ] || fail "more than one line for a missing data folder: $said"
[[ "$said" == *"$root/no-data"* && "$said" == *content/SOURCES.md* ]] || fail "the line names neither: $said"
[ "$(runs)" = 5 ] || fail "the builder ran without its data"
echo "PASS: make-content.sh stamp"
