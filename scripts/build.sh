#!/usr/bin/env bash
# Configures and builds (two jobs: the machines have two cores).
#   scripts/build.sh              into build/
#   scripts/build.sh --sanitize   into build-asan/, with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    options+=(-DMOZHI_SANITIZE=ON)
fi
# A compiler cache, when the machine has one, makes rebuilds in several checkouts cheap.
if command -v ccache >/dev/null 2>&1; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j2
# The JavaScript libraries of the local pages and the local site (npm, pinned), beside the program.
bash tools/web/fetch-web-libs.sh "$dir/app/web"
