#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, only those that are missing.
set -euo pipefail

# qt6-httpserver-dev needs qt6-websockets-dev to configure but does not depend on it. Qt's media
# player plays the MP3 recordings through GStreamer (playbin in -base, the MP3 decoder and the audio
# outputs in -good); lame makes the MP3 that the player's test plays. unzip reads back the Anki
# packages that the notebook's export test writes. xclip selects text as another program would, for
# the test of 取词 under Xvfb.
packages=(
    g++ cmake make pkg-config clang-format lld
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-speech-dev qt6-speech-speechd-plugin
    qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev libqt6svg6 qt6-image-formats-plugins qt6-translations-l10n
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good lame
    libsqlcipher-dev libssl-dev libopencc-dev libzinnia-dev tegaki-zinnia-simplified-chinese libxcb-damage0-dev bzip2 file unzip
    python3-jieba fonts-noto-cjk fonts-arphic-ukai fonts-hanazono xvfb xauth xclip desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
