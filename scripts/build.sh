#!/usr/bin/env bash
# Configures and builds (two jobs: the machines have two cores).
#   scripts/build.sh              everything, tests included, into build/
#   scripts/build.sh --program    only what the program folder needs: the program, mozhi-text, the content
#                                 builder and the web libraries (scripts/run.sh)
#   scripts/build.sh --sanitize   into build-asan/, with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=()
targets=()
for arg in "$@"; do
    case "$arg" in
        --sanitize) dir=build-asan; options+=(-DMOZHI_SANITIZE=ON) ;;
        --program) targets=(--target mozhi mozhi-text program_folder contentgen) ;;
        *) echo "build.sh: unknown option $arg" >&2; exit 2 ;;
    esac
done
# A compiler cache, when the machine has one, makes rebuilds in several checkouts cheap.
if command -v ccache >/dev/null 2>&1; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j2 "${targets[@]}"
# The JavaScript libraries of the local pages and the local site (npm, pinned), beside the program.
bash tools/web/fetch-web-libs.sh "$dir/app/web"
