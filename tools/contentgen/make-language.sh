#!/usr/bin/env bash
# Writes the language folder of a program folder: what the language engine cuts and reads a text
# with, next to the content files.
#   tools/contentgen/make-language.sh PROGRAM_FOLDER [INPUTS] [DATA]
#
#   language/words.txt     jieba's dictionary (Debian python3-jieba, MIT): "word count tag" lines,
#                          the counts of a large modern corpus
#   language/hmm.txt       jieba's model of unknown words (the same package): "start S p",
#                          "trans S T p" and "emit S CHAR p" lines, natural logarithms
#   language/classical.txt this project's own list of classical readings
#                          (content/language/readings.txt): "word<TAB>pinyin" lines
#   language/readings.txt  pinyin-pro's readings of words whose characters have several (npm,
#                          MIT; dumped by install-inputs.sh, when it has run): the same form
#   language/g2pm/         the polyphone model of the shared data (language/g2pm, Apache-2.0)
#   language/SOURCES.txt   where each file comes from and its licence
#
# Nothing is done when the folder was written by this same script from the same inputs. Files
# whose input is missing are left out (the engine falls back and says so in its log); exit status
# 0 all the same, 1 when writing failed.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)/language"
inputs="${2:-${MOZHI_INPUTS:-$repo/build/inputs}}"
data="${3:-${MOZHI_DATA:-$repo/../shared/data}}"
jieba=/usr/lib/python3/dist-packages/jieba
words_json="$inputs/json/pinyin-pro-words.json"
own="$repo/content/language/readings.txt"
model="$data/language/g2pm"

if [ ! -f "$jieba/dict.txt" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends python3-jieba >/dev/null
fi

state() {
    sha256sum "$0"
    for f in "$jieba/dict.txt" "$jieba"/finalseg/prob_*.py "$words_json" "$own" "$model"/*; do
        [ -f "$f" ] && stat -c '%n %s %Y' "$f"
    done
}
stamp="$out/.stamp"
now="$(state | sha256sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$now" ]; then
    exit 0
fi

work="$(mktemp -d "$(dirname "$out")/.language.XXXXXX")"
trap 'rm -rf "$work"' EXIT
sources=("# The language folder: sources and licences")
if [ -f "$jieba/dict.txt" ]; then
    cp "$jieba/dict.txt" "$work/words.txt"
    /usr/bin/python3 - "$work/hmm.txt" <<'EOF'
import sys
from jieba.finalseg.prob_start import P as start
from jieba.finalseg.prob_trans import P as trans
from jieba.finalseg.prob_emit import P as emit
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for s, p in start.items():
        out.write(f"start\t{s}\t{max(p, -1e30)!r}\n")
    for s, row in trans.items():
        for t, p in row.items():
            out.write(f"trans\t{s}\t{t}\t{p!r}\n")
    for s, row in emit.items():
        for c, p in row.items():
            out.write(f"emit\t{s}\t{c}\t{p!r}\n")
EOF
    sources+=("words.txt, hmm.txt: jieba 0.42.1 (fxsjy/jieba, Debian python3-jieba), MIT License")
else
    echo "make-language.sh: no jieba dictionary at $jieba: the engine cuts by the dictionaries alone" >&2
fi
cp "$own" "$work/classical.txt"
sources+=("classical.txt: classical readings listed by this project (CC0 1.0)")
if [ -f "$words_json" ]; then
    /usr/bin/python3 - "$words_json" "$work/readings.txt" <<'EOF'
import json, sys
words = json.load(open(sys.argv[1], encoding="utf-8"))["words"]
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for w in sorted(words):
        out.write(f"{w}\t{words[w]}\n")
EOF
    sources+=("readings.txt: pinyin-pro (zh-lx/pinyin-pro, npm), its word readings, MIT License")
else
    echo "make-language.sh: no $words_json: words are read by the dictionaries' pinyin" >&2
fi
if [ -f "$model/weights.bin" ]; then
    mkdir "$work/g2pm"
    cp "$model"/{LICENSE,chars.txt,classes.txt,readings.tsv,weights.bin,weights.json} "$work/g2pm/"
    sources+=("g2pm/: the polyphone model of kakaobrain/g2pM (trained on its CPP data set), Apache-2.0 (g2pm/LICENSE)")
else
    echo "make-language.sh: no polyphone model at $model: polyphonic characters read as their words do" >&2
fi
printf '%s\n' "${sources[@]}" >"$work/SOURCES.txt"
printf '%s' "$now" >"$work/.stamp"
rm -rf "$out.old"
if [ -d "$out" ]; then mv "$out" "$out.old"; fi
chmod 755 "$work"
mv "$work" "$out"
rm -rf "$out.old"
trap - EXIT
