#!/usr/bin/env bash
# Puts the JavaScript libraries that the program's local pages and local site use into DEST
# (the program folder's web/ directory):
#
#   tools/web/fetch-web-libs.sh DEST [CACHE]
#
#   DEST/hanzi-writer.min.js              stroke-order animation (global HanziWriter)
#   DEST/hanzi-writer-data/<char>.json    its per-character stroke data, unchanged
#   DEST/pinyin-pro.js                    character -> pinyin (global pinyinPro)
#   DEST/opencc.js                        traditional <-> simplified, all regions (global OpenCC)
#   DEST/LICENSE-<package>                the licence of each
#
# Packages come from npm at the exact versions pinned below (hanzi-writer-data and pinyin-pro
# are read from the content builder's pins in tools/contentgen/install-inputs.sh, so both always
# ship the same data), fetched with `npm pack` (no dependencies, no install scripts) into CACHE
# (default: $MOZHI_WEB_CACHE, then <repo>/build/web-libs) and checked against the recorded
# sha512 integrity. DEST/.web-stamp records what was put there: when it matches, a later run
# returns at once without network or node. nodejs and npm are installed from Debian only when
# missing.
set -euo pipefail

SCRIPT_PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
REPO="$(cd "$(dirname "$SCRIPT_PATH")/../.." && pwd)"
INPUTS_SCRIPT="$REPO/tools/contentgen/install-inputs.sh"

log() { printf 'fetch-web-libs: %s\n' "$*" >&2; }
die() { printf 'fetch-web-libs: error: %s\n' "$*" >&2; exit 1; }

[ $# -ge 1 ] || die "usage: fetch-web-libs.sh DEST [CACHE]"
DEST="$1"
CACHE="${2:-${MOZHI_WEB_CACHE:-$REPO/build/web-libs}}"

# name version integrity (sha512 of the tarball, as npm reports it)
OWN_PINS=(
  "hanzi-writer 3.7.3 sha512-fdOFrb1cXWL/pV/oplJkcdziCvjJzhhf+qoIBm5IpVGxPBZEu4eLB6ZG5RJDbKXyNbNlyx8oIpa3XrcUBcSXpg=="
  "opencc-js 1.4.2 sha512-EdcspgdROiCCZDM+jZR6Pa670xW+EW2QhctPBQ8gRjg6lrx4IHEl+2s+kt5izk/TkxVRgdWuFgaGkaEdIUfdaw=="
)
SHARED_NAMES=(hanzi-writer-data pinyin-pro)

pins() {
  printf '%s\n' "${OWN_PINS[@]}"
  local name line
  for name in "${SHARED_NAMES[@]}"; do
    line="$(sed -n "s/^ *\"\\($name [0-9][^ ]* sha512-[^\"]*\\)\".*/\\1/p" "$INPUTS_SCRIPT")"
    [ "$(printf '%s\n' "$line" | grep -c .)" -eq 1 ] || die "no single pin for $name in $INPUTS_SCRIPT"
    printf '%s\n' "$line"
  done
}

# The files each package gives: "source-in-package target-in-DEST"; a directory source takes its
# *.json files except package.json. Several sources for one licence are joined in order.
files_of() {
  case "$1" in
    hanzi-writer)      echo "dist/hanzi-writer.min.js hanzi-writer.min.js"
                       echo "LICENSE LICENSE-hanzi-writer"
                       echo "COPYING.md LICENSE-hanzi-writer" ;;
    hanzi-writer-data) echo ". hanzi-writer-data/"
                       echo "ARPHICPL.TXT LICENSE-hanzi-writer-data" ;;
    pinyin-pro)        echo "dist/index.js pinyin-pro.js"
                       echo "LICENSE LICENSE-pinyin-pro" ;;
    opencc-js)         echo "dist/umd/full.js opencc.js"
                       echo "LICENSE LICENSE-opencc-js"
                       echo "THIRD_PARTY_LICENSES.md LICENSE-opencc-js" ;;
    *) die "no file list for $1" ;;
  esac
}

# The global each browser build must define when run as a plain <script>.
global_of() {
  case "$1" in
    hanzi-writer.min.js) echo HanziWriter ;;
    pinyin-pro.js)       echo pinyinPro ;;
    opencc.js)           echo OpenCC ;;
  esac
}

PINS="$(pins)"
STAMP_TEXT="$(printf 'script %s\n%s\n' "$(sha256sum "$SCRIPT_PATH" | cut -d' ' -f1)" "$PINS")"

complete() {  # every target file is there
  local dir="$1" name version integrity src dst
  while read -r name version integrity; do
    while read -r src dst; do
      if [ "${dst%/}" != "$dst" ]; then
        [ -s "$dir/$dst/一.json" ] || return 1
      else
        [ -s "$dir/$dst" ] || return 1
      fi
    done < <(files_of "$name")
  done <<<"$PINS"
}

up_to_date() {
  [ -f "$DEST/.web-stamp" ] && [ "$(cat "$DEST/.web-stamp")" = "$STAMP_TEXT" ] && complete "$DEST"
}

integrity_of() {  # file -> sha512-<base64>, as npm writes it
  printf 'sha512-%s' "$(openssl dgst -sha512 -binary "$1" | base64 -w0)"
}

ensure_node() {
  local missing=()
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  command -v openssl >/dev/null 2>&1 || missing+=(openssl)
  [ "${#missing[@]}" -eq 0 ] && return 0
  log "installing Debian packages: ${missing[*]}"
  local SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "need root (or sudo) to install: ${missing[*]}"
    SUDO=(sudo)
  fi
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

tarball() {  # name version integrity -> path of the checked tarball in CACHE
  local name="$1" version="$2" integrity="$3" tgz tmp got
  tgz="$CACHE/${name//\//-}-$version.tgz"
  if [ -f "$tgz" ] && [ "$(integrity_of "$tgz")" = "$integrity" ]; then
    printf '%s' "$tgz"
    return 0
  fi
  log "fetching $name@$version"
  tmp="$(mktemp -d "$CACHE/.fetch.XXXXXX")"
  got="$(cd "$tmp" && npm pack --ignore-scripts --silent "$name@$version" </dev/null | tail -1)" \
    || die "npm pack $name@$version failed"
  [ -f "$tmp/$got" ] || die "npm pack $name@$version gave no tarball"
  [ "$(integrity_of "$tmp/$got")" = "$integrity" ] \
    || die "$name@$version: integrity $(integrity_of "$tmp/$got") differs from the pinned $integrity"
  mv "$tmp/$got" "$tgz"
  rm -rf "$tmp"
  printf '%s' "$tgz"
}

# Runs each browser build as a page would: a fresh context with window/self and no require,
# module or exports, and checks that it defines its global.
check_browser_builds() {
  node - "$1" <<'NODE'
'use strict';
const fs = require('fs'), path = require('path'), vm = require('vm');
const dir = process.argv[2];
const wanted = { 'hanzi-writer.min.js': 'HanziWriter', 'pinyin-pro.js': 'pinyinPro', 'opencc.js': 'OpenCC' };
for (const [file, global] of Object.entries(wanted)) {
  const sandbox = { console, setTimeout, clearTimeout, document: undefined, navigator: { userAgent: 'x' } };
  sandbox.window = sandbox; sandbox.self = sandbox; sandbox.globalThis = sandbox;
  vm.createContext(sandbox);
  let g;
  try {
    vm.runInContext(fs.readFileSync(path.join(dir, file), 'utf8'), sandbox, { filename: file });
    g = vm.runInContext(`typeof ${global} === 'undefined' ? undefined : ${global}`, sandbox);
  } catch (e) {
    console.error(`fetch-web-libs: error: ${file} does not load in a page: ${e.message}`);
  }
  if (!g) { console.error(`fetch-web-libs: error: ${file} does not define ${global} in a page`); process.exit(1); }
}
NODE
}

main() {
  mkdir -p "$(dirname "$DEST")"
  DEST="$(cd "$(dirname "$DEST")" && pwd)/$(basename "$DEST")"
  if up_to_date; then
    log "web libraries up to date in $DEST"
    return 0
  fi
  mkdir -p "$CACHE"
  CACHE="$(cd "$CACHE" && pwd)"
  # Two builds sharing a cache wait for each other rather than interleave.
  exec 9>"$CACHE/.lock"
  flock 9
  if up_to_date; then
    log "web libraries up to date in $DEST"
    return 0
  fi
  command -v openssl >/dev/null 2>&1 && command -v node >/dev/null 2>&1 || ensure_node
  rm -rf "$CACHE"/.fetch.* "$DEST.new"
  mkdir -p "$DEST.new"

  local name version integrity tgz x src dst
  while read -r name version integrity; do
    command -v npm >/dev/null 2>&1 || ensure_node
    tgz="$(tarball "$name" "$version" "$integrity")"
    x="$(mktemp -d "$CACHE/.fetch.XXXXXX")"
    tar -xzf "$tgz" -C "$x" --strip-components=1 --no-same-owner
    while read -r src dst; do
      [ -e "$x/$src" ] || die "$name@$version has no $src"
      if [ "${dst%/}" != "$dst" ]; then
        mkdir -p "$DEST.new/$dst"
        find "$x/$src" -maxdepth 1 -type f -name '*.json' ! -name package.json -exec mv -t "$DEST.new/$dst" {} +
      elif [ "${dst#LICENSE-}" != "$dst" ]; then
        [ -s "$DEST.new/$dst" ] && printf '\n\n' >>"$DEST.new/$dst"
        cat "$x/$src" >>"$DEST.new/$dst"
      else
        cp "$x/$src" "$DEST.new/$dst"
      fi
    done < <(files_of "$name")
    rm -rf "$x"
  done <<<"$PINS"

  complete "$DEST.new" || die "incomplete after unpacking"
  check_browser_builds "$DEST.new"
  printf '%s' "$STAMP_TEXT" >"$DEST.new/.web-stamp"
  rm -rf "$DEST"
  mv "$DEST.new" "$DEST"
  log "web libraries ready in $DEST"
}

main "$@"
