#!/bin/sh
# Writes the side art shown beside the 1024-wide design area on wide screens: the layout folder
# sample/td/data/sides with its "layers.xml" and the layers "l" and "r" (171 x 768 each, mirrored).
# Reproducible: the same ImageMagick gives the same bytes.
set -eu
out=$(cd "$(dirname "$0")/../.." && pwd)/sample/td/data/sides
mkdir -p "$out"
convert -size 768x171 gradient:'#1d2b3a-#0b1118' -rotate 90 \
    \( -size 171x768 xc:none -fill '#2f4a3a' -draw 'polygon 0,768 171,768 171,560 120,600 60,540 0,590' \) \
    -composite -define png:exclude-chunks=date,time -strip "$out/l.png"
convert "$out/l.png" -flop -define png:exclude-chunks=date,time -strip "$out/r.png"
cat > "$out/layers.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Layers>
    <Layer name="l" x="0" y="0" width="171" height="768" opacity="255" ind="0"/>
    <Layer name="r" x="0" y="0" width="171" height="768" opacity="255" ind="1"/>
</Layers>
XML
