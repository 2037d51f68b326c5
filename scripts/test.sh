#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite (offscreen).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the whole suite again under AddressSanitizer (leaks on) and
#                                UndefinedBehaviorSanitizer, in build-asan/
# Any further arguments go to ctest: scripts/test.sh [--sanitize] -R NAME runs only the tests
# whose names match NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
build=()
if [ "${1:-}" = "--sanitize" ]; then
    build=(--sanitize)
    shift
fi
bash scripts/install-deps.sh
bash scripts/build.sh "${build[@]}"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
dir=build
if [ "${#build[@]}" -gt 0 ]; then
    dir=build-asan
    # Leaks inside system libraries only are suppressed; tests/sanitizer/lsan.supp says why, entry by entry.
    # new_delete_type_mismatch is off: the web engine's own Chromium code frees some of its objects
    # through a base of another size (seen in ~WebContentsAdapter), which no build of ours can mend.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:new_delete_type_mismatch=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cd "$dir"
ctest --output-on-failure -j2 --timeout 600 "$@"
