#!/bin/sh
# Draws the About box's and the product-info window's pictures of every
# language folder with ImageMagick: UI/Splash.gif (still), UI/About.swf,
# UI/index.swf and UI/mune.swf (animated GIF files under the names the
# windows load). Run from the source root; the results are committed.
set -eu
LANGS=resources/langs/Langs
FONT_LATIN=DejaVu-Sans-Bold
FONT_CJK=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for lang in eng chs cht; do
  case $lang in
    eng) sub="Production management for small factories"
         line="Sales · Purchasing · Production · Stock · Finance"
         menu1="Sales and customers"; menu2="Purchasing and suppliers"
         menu3="Production plans and orders"; menu4="Stock, costs and finance"
         hint="Click to go on"; font=DejaVu-Sans ;;
    chs) sub="小型工厂生产管理系统"
         line="销售 · 采购 · 生产 · 库存 · 财务"
         menu1="销售与客户"; menu2="采购与供应商"
         menu3="生产计划与生产单"; menu4="库存、成本与财务"
         hint="单击继续"; font=$FONT_CJK ;;
    cht) sub="小型工廠生產管理系統"
         line="銷售 · 採購 · 生產 · 庫存 · 財務"
         menu1="銷售與客戶"; menu2="採購與供應商"
         menu3="生產計劃與生產單"; menu4="庫存、成本與財務"
         hint="單擊繼續"; font=$FONT_CJK ;;
  esac
  out=$LANGS/$lang/UI
  mkdir -p "$out"

  # The still picture: a blue band with the name, the line of areas below.
  base() {
    convert -size 584x358 gradient:'#1f4e8c-#6fa8dc' \
      -fill white -font $FONT_LATIN -pointsize 52 -gravity northwest -annotate +40+70 'Fabrikon' \
      -font "$font" -pointsize 20 -annotate +42+150 "$sub" \
      -fill '#e8f0fa' -pointsize 16 -annotate +42+205 "$line" \
      -fill '#d0e0f0' -font $FONT_LATIN -pointsize 12 -annotate +42+318 '(c) Brimot' "$@"
  }
  base "$TMP/splash.png"
  convert "$TMP/splash.png" -colors 128 "$out/Splash.gif"

  # About: a light bar sweeps under the name.
  for i in 0 1 2 3 4 5; do
    x=$((40 + i * 80))
    base -fill '#ffd966' -draw "rectangle $x,136 $((x + 60)),140" "$TMP/about$i.png"
  done
  convert -delay 25 -loop 0 "$TMP"/about[0-5].png -colors 128 "$TMP/about.gif"
  cp "$TMP/about.gif" "$out/About.swf"

  # Product info: the areas appear one by one, then the hint to click.
  info() {
    convert -size 860x512 gradient:'#ffffff-#dbe8f5' \
      -fill '#1f4e8c' -font $FONT_LATIN -pointsize 56 -gravity northwest -annotate +50+40 'Fabrikon' \
      -font "$font" -pointsize 24 -annotate +52+120 "$sub" "$@"
  }
  info "$TMP/index0.png"
  info -fill '#333333' -pointsize 22 -annotate +80+200 "■ $menu1" "$TMP/index1.png"
  info -fill '#333333' -pointsize 22 -annotate +80+200 "■ $menu1" -annotate +80+250 "■ $menu2" \
    "$TMP/index2.png"
  info -fill '#333333' -pointsize 22 -annotate +80+200 "■ $menu1" -annotate +80+250 "■ $menu2" \
    -annotate +80+300 "■ $menu3" "$TMP/index3.png"
  info -fill '#333333' -pointsize 22 -annotate +80+200 "■ $menu1" -annotate +80+250 "■ $menu2" \
    -annotate +80+300 "■ $menu3" -annotate +80+350 "■ $menu4" \
    -fill '#1f4e8c' -pointsize 18 -annotate +80+440 "$hint" "$TMP/index4.png"
  convert -delay 60 "$TMP"/index[0-3].png -delay 300 "$TMP/index4.png" -loop 0 -colors 128 \
    "$TMP/index.gif"
  cp "$TMP/index.gif" "$out/index.swf"

  # The second movie: the line of areas, each lit in turn.
  for i in 1 2 3 4; do
    eval m=\$menu$i
    convert -size 860x512 gradient:'#1f4e8c-#0b2545' \
      -fill white -font "$font" -pointsize 30 -gravity center -annotate +0-40 "$m" \
      -fill '#9fc5e8' -pointsize 18 -annotate +0+40 "$line" "$TMP/mune$i.png"
  done
  convert -delay 120 -loop 0 "$TMP"/mune[1-4].png -colors 128 "$TMP/mune.gif"
  cp "$TMP/mune.gif" "$out/mune.swf"
done
