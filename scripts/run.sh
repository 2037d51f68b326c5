#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program folder and starts the program.
#   MOZHI_SMOKE=1 scripts/run.sh   starts on the offscreen platform and quits after start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --program
app=build/app
if [ -x tools/contentgen/make-content.sh ]; then
    # 3: content files that need the open data could not be made without it (make-content.sh
    # names them); the program starts with the content it has and greys the windows that need
    # the others.
    status=0
    bash tools/contentgen/make-content.sh "$app" || status=$?
    if [ "$status" != 0 ] && [ "$status" != 3 ]; then
        exit "$status"
    fi
fi
cd "$app"
if [ -n "${MOZHI_SMOKE:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
    export QTWEBENGINE_DISABLE_SANDBOX=1
    exec ./mozhi --smoke
fi
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./mozhi
