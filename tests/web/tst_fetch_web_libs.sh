#!/usr/bin/env bash
# fetch-web-libs.sh on a stand-in repository: small packages of our own, served by a stand-in npm
# (no network), pinned by their real sha512. What it must do: lay out web/ as the pages expect,
# come back at once from its stamp, rebuild an incomplete folder from its cache, and refuse a
# tarball whose integrity differs or a "browser" build that needs require() — leaving the folder
# it had in place.
#   tst_fetch_web_libs.sh PATH/TO/fetch-web-libs.sh
set -euo pipefail
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
repo="$root/repo"
mkdir -p "$repo/tools/web" "$repo/tools/contentgen" "$root/bin" "$root/served" "$root/src"
fail() { echo "FAIL: $*" >&2; exit 1; }
integrity() { printf 'sha512-%s' "$(openssl dgst -sha512 -binary "$1" | base64 -w0)"; }

# package NAME VERSION FILE=CONTENT... -> a tarball under served/, as npm packs it (package/...).
package() {
    local name="$1" version="$2" dir="$root/src/$1"
    shift 2
    rm -rf "$dir"
    mkdir -p "$dir/package"
    printf '{"name":"%s","version":"%s"}\n' "$name" "$version" >"$dir/package/package.json"
    local kv
    for kv in "$@"; do
        mkdir -p "$(dirname "$dir/package/${kv%%=*}")"
        printf '%s\n' "${kv#*=}" >"$dir/package/${kv%%=*}"
    done
    tar -czf "$root/served/$name-$version.tgz" -C "$dir" package
}

package hanzi-writer 9.0.0 "dist/hanzi-writer.min.js=var HanziWriter = { create: function () {} };" \
    "dist/index.cjs.js=module.exports = {};" "LICENSE=writer licence" "COPYING.md=writer data note"
package hanzi-writer-data 9.0.1 "一.json={\"strokes\":[1]}" "二.json={\"strokes\":[2]}" \
    "index.js=module.exports = {};" "ARPHICPL.TXT=arphic licence"
package pinyin-pro 9.0.2 "dist/index.js=!function(n){n.pinyinPro={pinyin:function(){}}}(this);" "LICENSE=pinyin licence"
package opencc-js 9.0.3 "dist/umd/full.js=!function(n){n.OpenCC={Converter:function(){}}}(globalThis);" \
    "LICENSE=opencc code licence" "THIRD_PARTY_LICENSES.md=opencc data licence"

# The script with its own pins pointing at our packages; the shared ones in the content installer.
pin() { printf '%s %s %s' "$1" "$2" "$(integrity "$root/served/$1-$2.tgz")"; }
set_pins() {
    sed -e "s|^  \"hanzi-writer [^\"]*\"|  \"$(pin hanzi-writer 9.0.0)\"|" \
        -e "s|^  \"opencc-js [^\"]*\"|  \"$(pin opencc-js 9.0.3)\"|" "$1" >"$repo/tools/web/fetch-web-libs.sh"
    cat >"$repo/tools/contentgen/install-inputs.sh" <<PINS
NPM_PINS=(
  "$(pin hanzi-writer-data 9.0.1)"
  "$(pin pinyin-pro 9.0.2)"
)
PINS
}
set_pins "$1"
grep -q "hanzi-writer 9.0.0" "$repo/tools/web/fetch-web-libs.sh" || fail "could not pin the stand-in packages"

# npm pack NAME@VERSION: copies the served tarball into the current folder, logging each call.
cat >"$root/bin/npm" <<SCRIPT
#!/usr/bin/env bash
spec="\${@: -1}"
echo "\$spec" >>"$root/npm.log"
cp "$root/served/\${spec%@*}-\${spec##*@}.tgz" .
echo "\${spec%@*}-\${spec##*@}.tgz"
SCRIPT
chmod +x "$root/bin/npm"
export PATH="$root/bin:$PATH"
calls() { [ -f "$root/npm.log" ] && wc -l <"$root/npm.log" || echo 0; }

web="$root/app/web"
cache="$root/cache"
fetch() { bash "$repo/tools/web/fetch-web-libs.sh" "$web" "$cache" >"$root/out" 2>&1; }

# 1. The layout the pages and the local site rely on.
fetch || { cat "$root/out"; fail "first run"; }
[ "$(calls)" = 4 ] || fail "first run fetched $(calls) packages, not 4"
for f in hanzi-writer.min.js pinyin-pro.js opencc.js hanzi-writer-data/一.json hanzi-writer-data/二.json \
         LICENSE-hanzi-writer LICENSE-hanzi-writer-data LICENSE-pinyin-pro LICENSE-opencc-js; do
    [ -s "$web/$f" ] || fail "missing web/$f"
done
grep -q "create" "$web/hanzi-writer.min.js" || fail "hanzi-writer.min.js is not the browser build"
cmp -s "$web/hanzi-writer-data/一.json" "$root/src/hanzi-writer-data/package/一.json" || fail "stroke data changed"
[ ! -e "$web/hanzi-writer-data/package.json" ] || fail "the data package's own package.json was copied"
[ ! -e "$web/hanzi-writer-data/index.js" ] || fail "the data package's index.js was copied"
grep -q "opencc code licence" "$web/LICENSE-opencc-js" && grep -q "opencc data licence" "$web/LICENSE-opencc-js" ||
    fail "opencc-js licence lacks the code or the data part"
grep -q "writer data note" "$web/LICENSE-hanzi-writer" || fail "hanzi-writer licence lacks COPYING.md"

# 2. A second run comes back from the stamp: no fetch, nothing rewritten.
touch -d '2000-01-01' "$web/opencc.js"
fetch || fail "second run"
[ "$(calls)" = 4 ] || fail "second run fetched again"
[ "$(stat -c %Y "$web/opencc.js")" = "$(date -d '2000-01-01' +%s)" ] || fail "second run rewrote the folder"

# 3. A folder that lost a file is made again, from the cache alone.
rm "$web/pinyin-pro.js"
fetch || fail "refill"
[ -s "$web/pinyin-pro.js" ] || fail "pinyin-pro.js not put back"
[ "$(calls)" = 4 ] || fail "refill fetched although the cache holds the checked tarballs"

# 4. A tarball that is not the pinned one is refused, and the folder in place stays as it was.
rm "$web/.web-stamp" "$cache/pinyin-pro-9.0.2.tgz"
cp "$web/pinyin-pro.js" "$root/pinyin-before.js"
good="$root/served/pinyin-pro-9.0.2.tgz"
cp "$good" "$root/good.tgz"
package pinyin-pro 9.0.2 "dist/index.js=!function(n){n.pinyinPro={tampered:1}}(this);" "LICENSE=pinyin licence"
if fetch; then fail "a tarball with another integrity was taken"; fi
grep -q "integrity" "$root/out" || fail "the refusal does not name the integrity: $(cat "$root/out")"
cmp -s "$web/pinyin-pro.js" "$root/pinyin-before.js" || fail "a refused fetch changed the folder"
cp "$root/good.tgz" "$good"

# 5. A build that only works under node (require/module) is refused as a page's script.
package hanzi-writer 9.0.0 "dist/hanzi-writer.min.js=module.exports = { create: function () {} };" \
    "LICENSE=writer licence" "COPYING.md=writer data note"
set_pins "$1"
if fetch; then fail "a build without its browser global was taken"; fi
grep -q "does not define HanziWriter" "$root/out" || fail "the refusal does not name the global: $(cat "$root/out")"
[ -s "$web/hanzi-writer.min.js" ] && grep -q "var HanziWriter" "$web/hanzi-writer.min.js" ||
    fail "a refused build replaced the folder"
echo "fetch-web-libs: ok"
