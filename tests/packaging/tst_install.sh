#!/usr/bin/env bash
# Installs the build into a staging folder as a package would and checks what lands where:
#   tst_install.sh BUILD_DIR
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

folder="$stage/opt/mozhi"
[ -x "$folder/mozhi" ] || fail "no program in the program folder"
for f in site.ini credits.txt mozhi.png installed licences/SOURCES.md html/nozi.html html/kangxi.html \
         py/pinyin.html py/fanti.html py/gushu.html py/a.jpg py/b.jpg py/c.jpg \
         web/hanzi-writer.min.js web/hanzi-writer-data/一.json web/pinyin-pro.js web/opencc.js \
         web/LICENSE-hanzi-writer web/LICENSE-hanzi-writer-data web/LICENSE-pinyin-pro web/LICENSE-opencc-js; do
    [ -f "$folder/$f" ] || fail "missing $f in the program folder"
done
# The recordings of a human voice, where the build copied them: every one, with the collection's
# README that names the speakers and the licence.
if [ -d "$build/app/audio/syllables" ]; then
    for f in audio/README.md audio/syllables/cmn-zhong1.mp3 audio/words/cmn-中文.mp3; do
        [ -f "$folder/$f" ] || fail "missing $f in the program folder"
    done
    for part in syllables words; do
        [ "$(ls "$folder/audio/$part" | wc -l)" = "$(ls "$build/app/audio/$part" | wc -l)" ] ||
            fail "not every recording of audio/$part is installed"
    done
    grep -q '^Files: audio/\*' "$folder/licences/copyright" || fail "the copyright file does not cover the recordings"
fi
[ -x "$stage/usr/bin/mozhi" ] || fail "no mozhi command"
grep -q '^cd "/opt/mozhi"' "$stage/usr/bin/mozhi" || fail "the command does not start in the program folder"
grep -q '^exec ./mozhi "\$@"' "$stage/usr/bin/mozhi" || fail "the command does not pass its arguments on"

# The program's licence and each content source's, where Debian's tools look for them.
copyright="$stage/usr/share/doc/mozhi/copyright"
[ -f "$copyright" ] || fail "no copyright file in the package's documentation"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3+' "$copyright" || fail "the copyright file names no licence for the code"
cmp -s "$copyright" "$folder/licences/copyright" || fail "the program folder's copyright file differs"

desktop="$stage/usr/share/applications/mozhi.desktop"
desktop-file-validate "$desktop" || fail "desktop entry"
grep -q '^Categories=.*Education;.*Dictionary;' "$desktop" || fail "categories"
grep -q '^Name\[zh_CN\]=墨知大辞典' "$desktop" || fail "Chinese name"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.mozhi.Mozhi.metainfo.xml" || fail "metainfo"
for n in 16 24 32 48 64 128 256; do
    icon="$stage/usr/share/icons/hicolor/${n}x${n}/apps/mozhi.png"
    [ -f "$icon" ] || fail "no ${n}px icon"
    file "$icon" | grep -q "PNG image data, $n x $n" || fail "${n}px icon has another size"
done

# The installed program answers on its own.
version="$("$folder/mozhi" --version)"
[ "$version" = "mozhi $(sed -n 's/.*release version="\([^"]*\)".*/\1/p' "$stage/usr/share/metainfo/org.mozhi.Mozhi.metainfo.xml")" ] ||
    fail "version: $version"
# The language engine's command works from the installed folder, with or without its data.
[ -x "$stage/usr/bin/mozhi-text" ] || fail "no mozhi-text command"
grep -q '^exec "/opt/mozhi/mozhi-text" "\$@"' "$stage/usr/bin/mozhi-text" || fail "mozhi-text does not start the installed tool"
[ "$(printf '天下\n' | "$folder/mozhi-text" segment 2>/dev/null)" != "" ] || fail "mozhi-text cut nothing"
echo "install layout: ok"
