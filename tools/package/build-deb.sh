#!/usr/bin/env bash
# Builds the Debian package of the program, content files included, and shows what it holds:
#   bash tools/package/build-deb.sh      ->  build/mozhi_<version>_amd64.deb
# Install it with: apt-get install ./build/mozhi_*.deb
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/install-deps.sh
bash scripts/build.sh
bash tools/contentgen/make-content.sh build/app
cd build
cpack -G DEB
deb=$(ls -t mozhi_*.deb | head -1)
dpkg-deb -I "$deb"
dpkg-deb -c "$deb" | grep -v '/$' | awk '{print $6}' | grep -v '\.\(edt\|dbf\|db\|idb\|dll\)$'
echo "built: build/$deb"
