#!/usr/bin/env bash
# The desktop's icons as built: the scalable icon is the 48 px picture (it
# renders to the same pixels), and previews of both looks at every size on
# a light and a dark panel, to look at (icons-light.png, icons-dark.png).
#
#   icons.sh ICON_DIR OUT_DIR
set -euo pipefail
icons=$1 out=$2
mkdir -p "$out/icons-work"
work=$out/icons-work

rsvg-convert -w 48 -h 48 "$icons/stopwatch_48.svg" -o "$work/svg_48.png"
differ=$(compare -metric AE "$icons/stopwatch_48.png" "$work/svg_48.png" null: 2>&1 || true)
[ "$differ" = 0 ] || { echo "FAIL: the SVG at 48 px differs from the PNG in $differ pixels"; exit 1; }
rsvg-convert -w 128 -h 128 "$icons/stopwatch_48.svg" -o "$work/svg_128.png"

for panel in light:'#eeeeee' dark:'#202020'; do
  name=${panel%%:*} colour=${panel#*:}
  rows=()
  for look in stopwatch stopwatch_busy; do
    tiles=()
    for size in 16 24 32 48; do
      convert "$icons/${look}_$size.png" -filter point -resize 400% -background "$colour" \
        -gravity center -extent 208x208 -flatten "$work/$name-$look-$size.png"
      tiles+=("$work/$name-$look-$size.png")
    done
    convert "$work/svg_128.png" -background "$colour" -gravity center -extent 208x208 -flatten \
      "$work/$name-$look-svg.png"
    [ "$look" = stopwatch ] && tiles+=("$work/$name-$look-svg.png")
    convert "${tiles[@]}" -background "$colour" +append "$work/$name-$look.png"
    rows+=("$work/$name-$look.png")
  done
  convert "${rows[@]}" -background "$colour" -append "$out/icons-$name.png"
done
echo "PASS icons: the SVG is the 48 px picture; previews in $out/icons-light.png, $out/icons-dark.png"
