#!/usr/bin/env bash
# The program as a user meets it, measured in one run on a virtual X server (Xvfb with openbox)
# beside the same figures offscreen and beside a peer dictionary program (GoldenDict from Debian,
# given one StarDict dictionary made from our idioms with stardict-tools' tabfile):
#   - keystroke → list and entry, handled and on screen, per typing dictionary;
#   - idle CPU over 20 s per kind of window;
#   - PSS with every window open, offscreen and on X;
#   - exec → main window mapped, and the CPU used by then: ours with and without the splash,
#     and the peer.
#
#   bench/side-by-side.sh [BUILD_DIR] [RUNS]      (as root: installs what it needs)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
folder=$build/app
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

need=()
for p in xvfb openbox goldendict stardict-tools dictzip; do
    dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if ((${#need[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
sleep 1

fresh_home() {
    local home
    home=$(mktemp -d -p "$work")
    # A machine the program has run on before: no first-run question.
    mkdir -p "$home/.config/MoZhiKyt/mozhi"
    printf '[HKEY_LOCAL_MACHINE\\Software\\MoZhiKyt]\nkyttime=20260101\nkytshort=20260101\n' \
        >"$home/.config/MoZhiKyt/mozhi/registry.ini"
    echo "$home"
}
run_env() {
    local home=$1
    shift
    env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$@"
}

echo "== offscreen"
home=$(fresh_home)
(cd "$folder" && run_env "$home" QT_QPA_PLATFORM=offscreen MOZHI_BENCH_IDLE=0 \
    "$build/bench/bench_program" --folder "$folder" --runs "$runs" 2>/dev/null) | tee "$work/offscreen.txt" |
    grep -E "keystroke|click|PSS|all windows created" || true

echo "== on X (Xvfb $display, openbox)"
home=$(fresh_home)
(cd "$folder" && run_env "$home" DISPLAY=$display QT_QPA_PLATFORM=xcb \
    "$build/bench/bench_program" --folder "$folder" --runs "$runs" 2>/dev/null) | tee "$work/x.txt" |
    grep -E "keystroke|click|PSS|idle|handled|all windows created" || true

echo "== start-up on X: exec → main window mapped"
home=$(fresh_home)
ours=("$folder/mozhi" --folder "$folder")
printf '%-24s ' "ours, splash:"
(cd "$folder" && run_env "$home" DISPLAY=$display "$build/bench/bench_start" --runs 10 --title "墨知大辞典 V" -- \
    "${ours[@]}" 2>/dev/null)
printf '%-24s ' "ours, --no-splash:"
(cd "$folder" && run_env "$home" DISPLAY=$display "$build/bench/bench_start" --runs 10 --title "墨知大辞典 V" -- \
    "${ours[@]}" --no-splash 2>/dev/null)

# The peer, with one dictionary: our idioms through tabfile; its first start indexes it.
dict=$work/dict
mkdir -p "$dict"
"$build/bench/peer_idioms" --folder "$folder" "$dict/idioms.txt" >/dev/null
(cd "$dict" && /usr/lib/stardict-tools/tabfile idioms.txt >/dev/null 2>&1)
rm -f "$dict/idioms.txt"
peer_home=$(mktemp -d -p "$work")
mkdir -p "$peer_home/.config/goldendict"
# No tray, no release check, no full-text index (built anew at every start when the process is
# ended before it finishes): the peer's start as plain as ours.
cat >"$peer_home/.config/goldendict/config" <<XML
<config>
 <paths>
  <path recursive="1">$dict</path>
 </paths>
 <preferences>
  <enableTrayIcon>0</enableTrayIcon>
  <startToTray>0</startToTray>
  <checkForNewReleases>0</checkForNewReleases>
  <enableMainWindowHotkey>0</enableMainWindowHotkey>
  <enableClipboardHotkey>0</enableClipboardHotkey>
  <fullTextSearch>
   <enabled>0</enabled>
  </fullTextSearch>
 </preferences>
</config>
XML
run_env "$peer_home" DISPLAY=$display "$build/bench/bench_start" --runs 1 --settle 3000 --title GoldenDict -- \
    goldendict >/dev/null 2>&1
printf '%-24s ' "peer (GoldenDict):"
run_env "$peer_home" DISPLAY=$display "$build/bench/bench_start" --runs 10 --title GoldenDict -- goldendict 2>/dev/null
