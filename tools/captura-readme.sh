#!/usr/bin/env bash
# Makes the screenshots of docs/ with the demonstration of
# scripts/ejecutar.sh, which shows the main window on a virtual display:
#   captura.png       the window at 100 %, shown in the README
#   captura-200.png   the same on a screen scaled to 200 %, beside it
#   escala-125.png, escala-150.png, escala-200.png
#                     the top left of the window (the header, the entry
#                     status and the input mode, 240 x 200 pixels of the
#                     design) at 125, 150 and 200 %
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/ejecutar.sh --demo --captura docs/captura.png
QT_SCALE_FACTOR=2 bash scripts/ejecutar.sh --demo --captura docs/captura-200.png

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for escala in 125 150 200; do
    QT_SCALE_FACTOR=$(awk -v e="$escala" 'BEGIN { print e / 100 }') \
        bash scripts/ejecutar.sh --demo --captura "$tmp/ventana.png" >/dev/null
    # The screenshot holds the frame too: its sides and bottom are as wide
    # as each other, the title bar is on top; the client area is 466 x 541
    # pixels of the design.
    read -r ancho alto < <(identify -format '%w %h\n' "$tmp/ventana.png")
    borde=$(((ancho - (466 * escala + 50) / 100) / 2))
    arriba=$((alto - (541 * escala + 50) / 100 - borde))
    convert "$tmp/ventana.png" -crop "$((240 * escala / 100))x$((200 * escala / 100))+$borde+$arriba" +repage \
        -strip -define png:exclude-chunks=date,time "docs/escala-$escala.png"
done
