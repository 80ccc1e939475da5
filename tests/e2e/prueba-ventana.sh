#!/usr/bin/env bash
# The main window appears with the caption "Brasol", a client area of exactly
# the size in geometria.txt (466 x 541) that the user cannot resize, inside a
# window-manager frame.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar

e2e_abrir_brasol
e2e_captura inicio

nombre=$(xdotool getwindowname "$VENTANA")
[[ $nombre == Brasol ]] || e2e_fallo "caption is '$nombre', expected 'Brasol'"

brasol_tamano Brasol
e2e_tamano_cliente
[[ ${ANCHO}x${ALTO} == "$TAMANO" ]] || e2e_fallo "client area is ${ANCHO}x${ALTO}, expected $TAMANO"

# A fixed size is told to the window manager as equal minimum and maximum.
pistas=$(xprop -id "$VENTANA" WM_NORMAL_HINTS)
if ! grep -q "minimum size: ${TAMANO/x/ by }" <<<"$pistas" ||
    ! grep -q "maximum size: ${TAMANO/x/ by }" <<<"$pistas"; then
    e2e_fallo "the window can be resized; WM_NORMAL_HINTS: $pistas"
fi

# The window is managed and decorated: the positions the other tests click
# are taken from the client's own origin, not from the frame's.
e2e_marco
((MARCO_ARR > 0)) || e2e_fallo "the window has no title bar"
e2e_log "caption Brasol, client area $TAMANO, fixed size, frame $MARCO_IZQ,$MARCO_DER,$MARCO_ARR,$MARCO_ABA"
