#!/usr/bin/env bash
# The layer order of src/, as the build enforces it: each layer compiles against an include root
# that shows its own folder and the folders below it, and no other. For every layer, every folder
# is checked from inside that root: a folder below must be visible, any other must not.
#   tst_layers.sh COMPILER LAYERS_DIR SOURCE_DIR
set -euo pipefail
compiler=$1 layers=$2 src=$3

declare -A below=(
    [store]=""
    [lookup]="store"
    [settings]="store"
    [speech]=""
    [user]="store"
    [common]="lookup settings speech user store"
    [windows]="common lookup settings speech user store"
    [site]="lookup settings store"
    [app]="site windows common lookup settings speech user store"
)
folders=(store lookup settings speech user common windows site app)

failed=0
for layer in "${folders[@]}"; do
    source=$(mktemp --suffix=.cpp)
    for folder in "${folders[@]}"; do
        header=$(cd "$src/$folder" && find . -name '*.h' | sort | head -1)
        header="$folder/${header#./}"
        visible=0
        if [ "$folder" = "$layer" ] || [[ " ${below[$layer]} " == *" $folder "* ]]; then visible=1; fi
        printf '#if __has_include("%s") != %d\n#error "%s sees %s: %s"\n#endif\n' "$header" "$visible" \
            "$layer" "$header" "$([ $visible = 1 ] && echo 'should, does not' || echo 'against the layer order')" >>"$source"
    done
    if ! "$compiler" -std=c++20 -fsyntax-only -I "$layers/$layer" "$source"; then
        failed=1
    fi
    rm -f "$source"
done
# And a real include against the order fails to compile: the site including a window.
window=$(cd "$src/windows" && find . -name '*Window.h' -o -name 'Tf*.h' | sort | head -1)
if printf '#include "windows/%s"\n' "${window#./}" | "$compiler" -std=c++20 -fsyntax-only -I "$layers/site" -x c++ - 2>/dev/null; then
    echo "the site could include windows/${window#./}"
    failed=1
fi
if [ "$failed" = 0 ]; then echo "layers: every include root shows its own folder and those below it, no other"; fi
exit "$failed"
