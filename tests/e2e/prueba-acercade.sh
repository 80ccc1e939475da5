#!/usr/bin/env bash
# The about box: a click on the information icon opens "información", centred
# on the screen with "Voltaria" on its first line. While it is open the main
# window takes neither the focus nor keys; Esc and Enter do not close the box,
# Alt+F4 does and the program goes on; a second click shows it again, where
# the user last left it. The program still ends with exit code 0 on Esc in
# the first entry field.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract xclip

TITULO="información"

# The first entry field through the clipboard. The focus is put there with a
# click, which is how a person gets back to it.
comprobar_edit1_vacio() {
    brasol_clic Edit1
    e2e_comprobar_campo "" "$1"
}

abrir_acerca_de() {
    VENTANA=$PRINCIPAL
    brasol_clic Image1
    e2e_esperar_ventana "$TITULO"
    ACERCA=$VENTANA
    e2e_activar
}

e2e_abrir_brasol
PRINCIPAL=$VENTANA

abrir_acerca_de
e2e_captura_ventana 1-acerca-de
brasol_tamano AcercaDe
e2e_tamano_cliente
[[ ${ANCHO}x${ALTO} == "$TAMANO" ]] || e2e_fallo "the about box is ${ANCHO}x${ALTO}, expected $TAMANO"
brasol_rectangulo AcercaDe Label1
e2e_esperar_rotulo $((RECT[0] - 2)) $((RECT[1] - 2)) 100 16 oscuro "Voltaria" "" "the first line of the about box"
e2e_log "the about box reads 'Voltaria' on its first line"

# Centred on the screen. Across, the frame's middle is within two pixels of
# the screen's. Down, Qt places the frame's corner where the box without its
# decorations would be centred (it does not know their size before the first
# showing), so the middle may lie up to half the decorations' height lower.
e2e_rectangulo_marco
read -r PANTALLA_ANCHO PANTALLA_ALTO < <(xdotool getdisplaygeometry)
dx=$((2 * MARCO_X + MARCO_ANCHO - PANTALLA_ANCHO))
dy=$((2 * MARCO_Y + MARCO_ALTO - PANTALLA_ALTO))
holgura=$((MARCO_ARR + MARCO_ABA + 4))
((dx >= -4 && dx <= 4 && dy >= -4 && dy <= holgura)) ||
    e2e_fallo "the about box is not centred: frame at $MARCO_X,$MARCO_Y size ${MARCO_ANCHO}x$MARCO_ALTO on a ${PANTALLA_ANCHO}x$PANTALLA_ALTO screen"
CAJA=("$MARCO_X" "$MARCO_Y" "$MARCO_ANCHO" "$MARCO_ALTO")

# The main window is disabled. Asking the window manager to activate it
# leaves the about box active...
timeout 3 xdotool windowactivate --sync "$PRINCIPAL" >/dev/null 2>&1 || true
activa=$(xdotool getactivewindow 2>/dev/null || true)
[[ $activa == "$ACERCA" ]] || e2e_fallo "activating the main window took the focus from the about box (active: $activa)"

# ...and so does a click on the first entry field, at a point of it that the
# box does not cover. Whatever is typed then does not reach the field.
VENTANA=$PRINCIPAL
e2e_origen_cliente
brasol_rectangulo Brasol Edit1
punto=""
for ((x = RECT[0] + 4; x <= RECT[0] + RECT[2] - 5; x += 8)); do
    sx=$((ORIGEN_X + x)) sy=$((ORIGEN_Y + RECT[1] + 16))
    if ((sx < CAJA[0] || sx >= CAJA[0] + CAJA[2] || sy < CAJA[1] || sy >= CAJA[1] + CAJA[3])); then
        punto="$sx $sy"
        break
    fi
done
[[ -n $punto ]] || e2e_fallo "the about box covers the whole first entry field"
# shellcheck disable=SC2086
e2e_clic_en_pantalla $punto
xdotool type --delay 80 -- "123"
xdotool key --delay 80 Return
activa=$(xdotool getactivewindow 2>/dev/null || true)
[[ $activa == "$ACERCA" ]] || e2e_fallo "a click on the main window took the focus from the about box (active: $activa)"
e2e_captura ventana-bloqueada

# Esc and Enter in the box do nothing. There is no sign to wait for when
# nothing happens, so the box is given a second to react before looking.
VENTANA=$ACERCA
e2e_teclas Escape Return
sleep 1
e2e_ventana_visible "$TITULO" || e2e_fallo "Esc or Enter closed the about box"
e2e_log "Esc and Enter leave the about box open"

# Alt+F4 closes it; the program goes on.
e2e_teclas alt+F4
e2e_esperar_cierre_ventana "$TITULO"
vive "$PROGRAMA_PID" || e2e_fallo "closing the about box ended the program"
e2e_log "Alt+F4 closed the about box; the program runs on"

# Nothing typed while the box was open reached the main window.
VENTANA=$PRINCIPAL
comprobar_edit1_vacio "the first entry field after the about box"
e2e_relleno_barra
((RELLENO == 0)) || e2e_fallo "the progress bar moved while the about box was open ($RELLENO pixels)"
e2e_captura_ventana 2-despues

# A second click shows the box again, where it was.
abrir_acerca_de
e2e_rectangulo_marco
[[ "$MARCO_X $MARCO_Y" == "${CAJA[0]} ${CAJA[1]}" ]] ||
    e2e_fallo "the box came back at $MARCO_X,$MARCO_Y, not at ${CAJA[0]},${CAJA[1]}"
e2e_captura_ventana 3-otra-vez

# Dragged by its title bar 100 pixels up and to the left, closed and shown
# again, it comes back at the new place.
x0=$((MARCO_X + 40)) y0=$((MARCO_Y + MARCO_ARR / 2))
xdotool mousemove --sync "$x0" "$y0" mousedown 1
for ((paso = 1; paso <= 10; paso++)); do
    xdotool mousemove --sync $((x0 - 10 * paso)) $((y0 - 10 * paso))
done
xdotool mouseup 1
limite=$((SECONDS + E2E_ESPERA))
while e2e_rectangulo_marco && [[ "$MARCO_X $MARCO_Y" != "$((CAJA[0] - 100)) $((CAJA[1] - 100))" ]]; do
    ((SECONDS < limite)) || e2e_fallo "the box did not follow the drag: it is at $MARCO_X,$MARCO_Y"
    sleep 0.1
done
e2e_teclas alt+F4
e2e_esperar_cierre_ventana "$TITULO"
abrir_acerca_de
e2e_rectangulo_marco
[[ "$MARCO_X $MARCO_Y" == "$((CAJA[0] - 100)) $((CAJA[1] - 100))" ]] ||
    e2e_fallo "after a move the box came back at $MARCO_X,$MARCO_Y, not at $((CAJA[0] - 100)),$((CAJA[1] - 100))"
e2e_log "the box comes back where it was left"
e2e_teclas alt+F4
e2e_esperar_cierre_ventana "$TITULO"

VENTANA=$PRINCIPAL
comprobar_edit1_vacio "the first entry field after the second showing"
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the first entry field"
