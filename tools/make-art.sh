#!/usr/bin/env bash
# Draws the tool-bar pictures, the tray icon and the start-up picture into src/images/.
# Needs ImageMagick and fonts-noto-cjk; the output is committed, so the build does not need them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=src/images
font=$(fc-list ':lang=zh:style=Bold' file | grep -m1 -i 'NotoSansCJK' | cut -d: -f1)
serif=$(fc-list ':lang=zh:style=Bold' file | grep -m1 -i 'NotoSerifCJK' | cut -d: -f1)
im=/usr/bin/convert

icon() { # key glyph colour
    "$im" -size 64x64 xc:none -fill "$3" -draw 'roundrectangle 2,2 61,61 12,12' \
        -font "$font" -pointsize 40 -fill white -gravity center -annotate +0+0 "$2" "$out/bar/$1.png"
}
icon zi 字 '#c0392b'
icon chengyu 成 '#d35400'
icon cidian 词 '#2c3e50'
icon poetry 诗 '#8e44ad'
icon literature 文 '#6d4c41'
icon english 英 '#2980b9'
icon pywb 拼 '#16a085'
icon stroke 笔 '#27ae60'
icon kangxi 康 '#7f4f24'
icon guyu 古 '#5d6d7e'
icon jinyi 义 '#1abc9c'
icon mingyan 名 '#b9770e'
icon xhy 歇 '#a04000'
icon miyu 谜 '#c2185b'
icon meng 梦 '#512da8'
icon naojin 急 '#f39c12'
icon xiaohua 笑 '#e67e22'
icon settings 设 '#607d8b'
icon fulu 附 '#95a5a6'
icon chunlian 联 '#b71c1c'

"$im" -size 64x64 xc:none -fill '#1b1b1b' -draw 'roundrectangle 2,2 61,61 14,14' \
    -font "$serif" -pointsize 44 -fill '#f5e6c8' -gravity center -annotate +0+0 墨 "$out/mozhi.png"

# The application icon of the desktop's icon theme, drawn at each size rather than scaled.
for n in 16 24 32 48 128 256; do
    r=$((n * 14 / 64)); e=$((n - n * 2 / 64 - 1)); s=$((n * 2 / 64))
    mkdir -p packaging/icons/$n
    "$im" -size ${n}x${n} xc:none -fill '#1b1b1b' -draw "roundrectangle $s,$s $e,$e $r,$r" \
        -font "$serif" -pointsize $((n * 44 / 64)) -fill '#f5e6c8' -gravity center -annotate +0+0 墨 \
        packaging/icons/$n/mozhi.png
done
mkdir -p packaging/icons/64 && cp "$out/mozhi.png" packaging/icons/64/mozhi.png

"$im" -size 450x300 gradient:'#f7f1e3'-'#e0cfa9' \
    -font "$serif" -pointsize 200 -fill '#00000014' -gravity center -annotate +110+10 墨 \
    -font "$serif" -pointsize 56 -fill '#2b2118' -gravity north -annotate +0+70 墨知大辞典 \
    -font "$font" -pointsize 18 -fill '#5a4a3a' -gravity north -annotate +0+160 '字 · 词 · 成语 · 诗词 · 古文 · 英语' \
    -font "$font" -pointsize 14 -fill '#7a6a5a' -gravity south -annotate +0+24 '正在启动…' \
    -bordercolor '#2b2118' -border 2 -resize 450x300! "$out/splash.png"

"$im" -size 300x64 gradient:'#2b2118'-'#5a4030' \
    -font "$serif" -pointsize 30 -fill '#f5e6c8' -gravity west -annotate +16-6 墨知大辞典 \
    -font "$font" -pointsize 12 -fill '#e0cfa9' -gravity southeast -annotate +12+6 '最墨知的汉语辞典' "$out/banner.png"
