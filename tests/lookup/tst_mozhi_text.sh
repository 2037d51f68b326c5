#!/usr/bin/env bash
# mozhi-text on a small program folder made here: its commands, formats, errors and odd input.
#   tst_mozhi_text.sh PATH/TO/mozhi-text
set -euo pipefail
tool="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$root/app/language"
printf '银行 5000 n\n行长 800 n\n行 3000 v\n长 3000 a\n孩子 4000 n\n长大 900 v\n了 90000 ul\n一 60000 m\n个 50000 q\n' \
    >"$root/app/language/words.txt"
printf '行长\tháng zhǎng\n银行\tyín háng\n孩子\thái zi\n长大\tzhǎng dà\n了\tle\n一\tyī\n个\tgè\n' \
    >"$root/app/language/readings.txt"
run() { "$tool" --folder "$root/app" "$@"; }

# Cutting: words between single blanks, the input's own blanks dropped, one line out per line in.
[ "$(printf '银行行长\n孩子  长大了。\n' | run segment)" = "$(printf '银行 行长\n孩子 长大 了 。')" ] ||
    fail "segment: $(printf '银行行长\n孩子  长大了。\n' | run segment)"
# Pinyin with tone marks, with tone numbers, and one piece a line with an empty line after each.
[ "$(printf '银行行长\n' | run pinyin)" = "yín háng háng zhǎng" ] || fail "pinyin: $(printf '银行行长\n' | run pinyin)"
[ "$(printf '孩子长大了\n' | run pinyin --numbers)" = "hai2 zi5 zhang3 da4 le5" ] || fail "numbers"
[ "$(printf '一个OK\n长大\n' | run pinyin --tsv)" = "$(printf '一\tyi2\n个\tge4\nOK\t\n\n长大\tzhang3 da4\n')" ] ||
    fail "tsv: $(printf '一个OK\n长大\n' | run pinyin --tsv | cat -A)"
[ "$(printf '一个\n' | run pinyin --tsv --citation | head -1)" = "$(printf '一\tyi1')" ] || fail "citation tones"
# A last line without its line break, CR LF, and no input at all.
[ "$(printf '行长\r\n银行' | run segment)" = "$(printf '行长\n银行')" ] || fail "line ends"
[ -z "$(run segment </dev/null)" ] || fail "no input"

# Bytes that are no UTF-8 become U+FFFD; control characters and text outside the BMP pass.
out="$(printf '银行\xff\xfe行长\x01\xf0\xa0\x80\x80\n' | run segment)" || fail "invalid UTF-8: exit $?"
[[ "$out" == *"银行"*"行长"* && "$out" == *$'\xef\xbf\xbd'* ]] || fail "invalid UTF-8: $out"
# A line of 3 MB without a break is worked in parts and comes out whole.
long="$(head -c 1000000 /dev/zero | tr '\0' 'x' | sed 's/x/银行/g')"
words="$(printf '%s\n' "$long" | run segment | wc -w)"
[ "$words" = 1000000 ] || fail "long line: $words words"

# Help; an unknown option, a missing folder or no command: one line on stderr and status 2.
"$tool" --help | grep -q 'mozhi-text \[--folder DIR\] segment' || fail "help"
for args in "--bogus segment" "--folder $root/nowhere segment" "" "segment --tsv"; do
    status=0
    # shellcheck disable=SC2086
    err="$("$tool" $args 2>&1 >/dev/null </dev/null)" || status=$?
    [ "$status" = 2 ] || fail "'$args': status $status"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "'$args': $err"
done
# A folder without the language data still cuts (character by character) and says so on stderr.
mkdir -p "$root/empty"
[ "$(printf '银行\n' | "$tool" --folder "$root/empty" segment 2>/dev/null)" = "银 行" ] || fail "empty folder"
echo "mozhi-text: ok"
