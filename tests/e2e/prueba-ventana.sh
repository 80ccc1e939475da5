#!/usr/bin/env bash
# The main window appears with the caption "Brasol", a client area of exactly
# 466 x 541 pixels that the user cannot resize, inside a window-manager frame.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/comun.sh"
e2e_preparar

e2e_abrir_brasol
e2e_captura inicio

nombre=$(xdotool getwindowname "$VENTANA")
[[ $nombre == Brasol ]] || e2e_fallo "caption is '$nombre', expected 'Brasol'"

e2e_tamano_cliente
[[ ${ANCHO}x${ALTO} == 466x541 ]] || e2e_fallo "client area is ${ANCHO}x${ALTO}, expected 466x541"

# A fixed size is told to the window manager as equal minimum and maximum.
pistas=$(xprop -id "$VENTANA" WM_NORMAL_HINTS)
if ! grep -q 'minimum size: 466 by 541' <<<"$pistas" ||
    ! grep -q 'maximum size: 466 by 541' <<<"$pistas"; then
    e2e_fallo "the window can be resized; WM_NORMAL_HINTS: $pistas"
fi

# The window is managed and decorated: the positions the other tests click
# are taken from the client's own origin, not from the frame's.
e2e_marco
((MARCO_ARR > 0)) || e2e_fallo "the window has no title bar"
e2e_log "caption Brasol, client area 466x541, fixed size, frame $MARCO_IZQ,$MARCO_DER,$MARCO_ARR,$MARCO_ABA"
