#!/usr/bin/env bash
# Draws every picture of the program into src/recursos/:
#   formula1.jpg ... formula6.jpg  the heat formulas, black on white
#   logo.jpg                       the series banner of the footer
#   informacion.ico                open book with a blue pen (48, 32, 16 px)
#   enter.ico                      the Enter key arrow (32 px)
#   programa.ico                   computer and software box (32 px in 2 and 16
#                                  colours, 16 px in 16 colours)
# and the program icon for the desktop into data/iconos/ (see the section
# "Desktop icons"), and the window's pictures again at twice the size for
# screens above 100 % (see the section "Pictures at twice the size" at the
# end).
#
# Needs ImageMagick 6 (convert, identify), Python 3 and the DejaVu fonts.
# The results are committed; run this again only after changing a drawing.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
destino="$raiz/src/recursos"
fuentes=${DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for programa in convert identify python3; do
  command -v "$programa" >/dev/null || { echo "falta $programa" >&2; exit 1; }
done
[ -f "$fuentes/DejaVuSerif.ttf" ] || { echo "faltan las fuentes DejaVu en $fuentes" >&2; exit 1; }

# Baseline JFIF, three YCbCr components without chroma subsampling (thin
# black strokes and the yellow flash keep their edges), no metadata.
# -type TrueColor stops ImageMagick from storing the black-on-white formulas
# as one-component greyscale.
opciones_jpeg=(-type TrueColor -colorspace sRGB -sampling-factor 1x1 -interlace none -quality 95 -strip)

# --- Formulas -------------------------------------------------------------
# DejaVu Serif at 14 px: crisp at its own size, and its serifed "I" cannot be
# mistaken for an "l". The text sits 2 px from the left edge (1 px where the
# picture is narrow), so that "Q =" stays put when one formula replaces
# another, and is centred vertically.
formula() {
  local archivo=$1 ancho=$2 alto=$3 texto=$4
  convert -background white -fill black -font "$fuentes/DejaVuSerif.ttf" -pointsize 14 \
    label:"$texto" -trim +repage "$tmp/texto.png"
  local w h
  read -r w h < <(identify -format '%w %h\n' "$tmp/texto.png")
  if (( w + 2 > ancho || h + 2 > alto )); then
    echo "$archivo: el texto ($w x $h) no cabe en $ancho x $alto" >&2
    exit 1
  fi
  local x=$(( ancho - w - 1 < 2 ? ancho - w - 1 : 2 ))
  local y=$(( (alto - h) / 2 ))
  convert -size "${ancho}x${alto}" xc:white "$tmp/texto.png" -geometry "+$x+$y" -composite \
    "${opciones_jpeg[@]}" "$destino/$archivo"
}

formula formula1.jpg 135 24 "Q = 0,24 · R · I² · t"
formula formula2.jpg 146 24 "Q = 0,864 · R · I² · t"
formula formula3.jpg 103 22 "Q = 0,24 · P · t"
formula formula4.jpg 103 22 "Q = 864 · P · t"
formula formula5.jpg  87 22 "Q = 0,24 · E"
formula formula6.jpg  86 22 "Q = 864 · E"

# --- Series logo ----------------------------------------------------------
# Background, frame and flash are drawn at four times the size and reduced,
# for smooth slanted edges; the lettering is drawn at its own size to stay
# sharp.
convert -size 388x88 gradient:'#1a3f95'-'#0b1f5c' \
  -fill '#ffd21f' -stroke '#b8860b' -strokewidth 2 \
  -draw "polygon 44,6 16,50 34,50 24,82 62,32 42,32 56,6" \
  -fill none -stroke '#6f8fd8' -strokewidth 4 -draw "rectangle 2,2 385,85" \
  -filter Lanczos -resize '97x22!' "$tmp/fondo_logo.png"
convert "$tmp/fondo_logo.png" -font "$fuentes/DejaVuSans-Bold.ttf" -pointsize 15 \
  -fill '#eef3ff' -gravity West -annotate +23+0 "Voltaria" \
  "${opciones_jpeg[@]}" "$destino/logo.jpg"

# --- Icons ----------------------------------------------------------------
# Drawn without antialiasing in the 16 Windows colours, pixel by pixel as
# icons of this kind are: black #000000, maroon #800000, olive #808000,
# navy #000080, silver #C0C0C0, grey #808080, red #FF0000, yellow #FFFF00,
# blue #0000FF, aqua #00FFFF, white #FFFFFF. Coordinates are pixel centres.
dibujar() {  # salida.png tamaño "mvg"
  convert -size "$2x$2" xc:none +antialias -draw "$3" "$1"
}

# Open book with a blue pen, designed on a 32 px grid. The 48 px image is
# the same drawing enlarged; at 16 px the drawing is redone with fewer lines.
libro_32='
stroke none
fill #000080
polygon 1,12 15,15 17,15 31,12 31,28 17,31 15,31 1,28
fill #FFFFFF
stroke #808080
stroke-width 1
polygon 2,9 15,12 15,27 2,24
polygon 17,12 30,9 30,24 17,27
stroke #C0C0C0
line 2,25 15,28
line 17,28 30,25
stroke #000000
line 16,12 16,29
stroke #808080
line 4,13 13,15
line 4,16 13,18
line 4,19 13,21
line 4,22 10,23
line 19,15 28,13
line 19,18 28,16
line 19,21 24,20
stroke #000080
fill #0000FF
polygon 27,1 30,4 21,17 18,14
stroke #00FFFF
line 27,3 20,14
fill #C0C0C0
stroke #000000
polygon 18,15 20,17 16,20
'
libro_16='
stroke none
fill #000080
polygon 0,6 7,8 8,8 15,6 15,14 8,15 7,15 0,14
fill #FFFFFF
polygon 0,4 6,6 6,13 0,11
polygon 8,6 14,4 14,11 8,13
stroke #808080
stroke-width 1
line 1,7 5,8
line 1,9 5,10
line 9,9 13,8
stroke #000000
line 7,6 7,14
stroke none
fill #0000FF
polygon 13,0 15,2 11,7 9,6
stroke #00FFFF
line 13,1 10,6
stroke #000000
point 9,7
point 8,8
'
dibujar "$tmp/libro48.png" 48 "affine 1.5,0,0,1.5,0,0 $libro_32"
dibujar "$tmp/libro32.png" 32 "$libro_32"
dibujar "$tmp/libro16.png" 16 "$libro_16"
python3 "$raiz/tools/escribir_ico.py" "$destino/informacion.ico" \
  "$tmp/libro48.png:4" "$tmp/libro32.png:4" "$tmp/libro16.png:4"

# The Enter key: a red arrow that comes down and turns left, with a grey
# shadow.
enter_32='
stroke none
fill #808080
polygon 22,5 29,5 29,22 14,22 14,28 5,19 14,10 14,16 22,16
fill #FF0000
stroke #800000
stroke-width 1
polygon 20,3 27,3 27,20 12,20 12,26 3,17 12,8 12,14 20,14
'
dibujar "$tmp/enter32.png" 32 "$enter_32"
python3 "$raiz/tools/escribir_ico.py" "$destino/enter.ico" "$tmp/enter32.png:4"

# The program: a computer (monitor, stand and keyboard) beside a software
# box. The black-and-white image is the same drawing with light colours
# turned white and dark ones black.
dibujar "$tmp/programa32.png" 32 '
stroke #000000
stroke-width 1
fill #C0C0C0
rectangle 1,4 19,18
fill #000080
rectangle 3,6 17,15
stroke none
fill #00FFFF
rectangle 5,8 9,8
rectangle 5,10 13,10
rectangle 5,12 11,12
stroke #000000
fill #808080
rectangle 7,19 13,20
fill #C0C0C0
polygon 3,22 17,22 20,27 0,27
stroke #808080
line 3,24 17,24
line 2,26 18,26
stroke #000000
fill #FFFFFF
polygon 20,10 24,6 31,6 27,10
fill #808000
polygon 27,10 31,6 31,25 27,29
fill #FFFF00
rectangle 20,10 27,29
stroke none
fill #FF0000
rectangle 21,14 26,18
fill #0000FF
rectangle 21,24 26,25
'
# programa.ico is written below, with the 16 px drawing of the desktop icons.

# --- Desktop icons --------------------------------------------------------
# The program icon for the menus, at every size of the hicolor theme, into
# data/iconos/programa-SIZE.png, and the 16 px image added to programa.ico
# for the window's title bar.
# Up to 32 px each size is drawn on its own pixel grid in the 16 colours,
# like the icons above: 16 px with fewer lines, 22 px with the screen's text
# lines kept apart, 24 px the 22 px drawing with a 1 px margin, as icon
# themes do, and 32 px the drawing above. From 48 px up the same drawing is
# redrawn with smooth slanted edges by tools/icono_programa.py, its corners
# fitted to whole pixels of each size.
iconos="$raiz/data/iconos"
mkdir -p "$iconos"
programa_16='
stroke #000000
stroke-width 1
fill #C0C0C0
rectangle 0,1 9,9
stroke none
fill #000080
rectangle 2,3 7,7
fill #00FFFF
rectangle 3,4 5,4
rectangle 3,6 6,6
fill #808080
rectangle 4,10 5,10
stroke #000000
fill #C0C0C0
polygon 1,11 8,11 9,13 0,13
fill #FFFFFF
polygon 10,5 12,3 15,3 13,5
fill #808000
polygon 13,5 15,3 15,13 13,15
fill #FFFF00
rectangle 10,5 13,15
stroke none
fill #FF0000
rectangle 11,7 12,9
fill #0000FF
rectangle 11,12 12,12
'
programa_22='
stroke #000000
stroke-width 1
fill #C0C0C0
rectangle 0,3 13,13
fill #000080
rectangle 2,5 11,11
stroke none
fill #00FFFF
rectangle 4,7 7,7
rectangle 4,9 9,9
stroke #000000
fill #808080
rectangle 5,14 8,15
fill #C0C0C0
polygon 2,17 11,17 13,20 0,20
stroke #808080
line 2,18 11,18
stroke #000000
fill #FFFFFF
polygon 14,7 17,4 21,4 18,7
fill #808000
polygon 18,7 21,4 21,17 18,20
fill #FFFF00
rectangle 14,7 18,20
stroke none
fill #FF0000
rectangle 15,10 17,13
fill #0000FF
rectangle 15,17 17,17
'
dibujar "$tmp/programa16.png" 16 "$programa_16"
dibujar "$tmp/programa22.png" 22 "$programa_22"
dibujar "$tmp/programa24.png" 24 "translate 1,1 $programa_22"
for lado in 48 64 128 256; do
  convert -size "${lado}x${lado}" xc:none -draw "$(python3 "$raiz/tools/icono_programa.py" "$lado")" \
    "$tmp/programa$lado.png"
done
python3 "$raiz/tools/escribir_ico.py" "$destino/programa.ico" \
  "$tmp/programa32.png:1" "$tmp/programa32.png:4" "$tmp/programa16.png:4"
# -define png:exclude-chunks=date,time keeps the files the same from one run
# to the next.
for lado in 16 22 24 32 48 64 128 256; do
  convert "$tmp/programa$lado.png" -strip -define png:exclude-chunks=date,time \
    "PNG32:$iconos/programa-$lado.png"
done

# --- Pictures at twice the size -------------------------------------------
# For screens above 100 %: every formula, the logo and the two icons shown in
# the window, drawn again in twice as many pixels into NAME@2x.jpg and
# NAME@2x.png, which the window draws instead of NAME.jpg and NAME.ico there.
# Same drawings, same places: the formulas in DejaVu Serif at 28 px at twice
# the offsets, the logo from the same large background with its lettering at
# 30 px, and the icons from their 32 px drawings with smooth edges (32-bit
# PNG, as the 16-colour .ico cannot hold them). Nothing above changes.
formula_doble() {
  local archivo=$1 ancho=$2 alto=$3 texto=$4
  convert -background white -fill black -font "$fuentes/DejaVuSerif.ttf" -pointsize 14 \
    label:"$texto" -trim +repage "$tmp/texto.png"
  local w h
  read -r w h < <(identify -format '%w %h\n' "$tmp/texto.png")
  local x=$(( ancho - w - 1 < 2 ? ancho - w - 1 : 2 ))
  # Hinting makes the text at 14 px a little narrower than half of it at
  # 28 px: it is brought within twice the box it has at 14 px.
  convert -background white -fill black -font "$fuentes/DejaVuSerif.ttf" -pointsize 28 \
    label:"$texto" -trim +repage -resize "$((2 * w))x$((2 * h))>" "$tmp/texto2.png"
  local h2
  h2=$(identify -format '%h' "$tmp/texto2.png")
  convert -size "$((2 * ancho))x$((2 * alto))" xc:white "$tmp/texto2.png" \
    -geometry "+$((2 * x))+$(( (2 * alto - h2) / 2 ))" -composite \
    "${opciones_jpeg[@]}" "$destino/$archivo"
}

formula_doble formula1@2x.jpg 135 24 "Q = 0,24 · R · I² · t"
formula_doble formula2@2x.jpg 146 24 "Q = 0,864 · R · I² · t"
formula_doble formula3@2x.jpg 103 22 "Q = 0,24 · P · t"
formula_doble formula4@2x.jpg 103 22 "Q = 864 · P · t"
formula_doble formula5@2x.jpg  87 22 "Q = 0,24 · E"
formula_doble formula6@2x.jpg  86 22 "Q = 864 · E"

convert -size 388x88 gradient:'#1a3f95'-'#0b1f5c' \
  -fill '#ffd21f' -stroke '#b8860b' -strokewidth 2 \
  -draw "polygon 44,6 16,50 34,50 24,82 62,32 42,32 56,6" \
  -fill none -stroke '#6f8fd8' -strokewidth 4 -draw "rectangle 2,2 385,85" \
  -filter Lanczos -resize '194x44!' "$tmp/fondo_logo2.png"
convert "$tmp/fondo_logo2.png" -font "$fuentes/DejaVuSans-Bold.ttf" -pointsize 30 \
  -fill '#eef3ff' -gravity West -annotate +46+0 "Voltaria" \
  "${opciones_jpeg[@]}" "$destino/logo@2x.jpg"

# The 32 px drawings' coordinates are pixel centres: at twice the size the
# centre of pixel i is at 2i + 0.5.
doble() {  # salida.png "mvg"
  convert -size 64x64 xc:none -draw "affine 2,0,0,2,0.5,0.5 $2" \
    -strip -define png:exclude-chunks=date,time "PNG32:$1"
}
doble "$destino/informacion@2x.png" "$libro_32"
doble "$destino/enter@2x.png" "$enter_32"

identify "$destino"/formula?.jpg "$destino/logo.jpg" "$destino"/*.ico "$iconos"/programa-*.png \
  "$destino"/*@2x.*
