#!/usr/bin/env bash
# Command-line arguments change nothing, not even the options that Qt reads
# by itself when a program hands its command line on to the toolkit: with
# "-platform offscreen" taken, no window would appear on the display.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar

e2e_abrir_brasol uno "dos tres" --ayuda -platform offscreen -title Otro -geometry 200x150+0+0 -reverse
e2e_captura inicio

brasol_tamano Brasol
e2e_tamano_cliente
[[ ${ANCHO}x${ALTO} == "$TAMANO" ]] || e2e_fallo "client area is ${ANCHO}x${ALTO}, expected $TAMANO"

e2e_teclas Escape
e2e_comprobar_fin_normal "Esc with arguments on the command line"
