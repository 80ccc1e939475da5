#!/usr/bin/env bash
# Overflow: 1e300 in each of the three fields is accepted, and the heat, too
# large for a double, brings up the error box "Proyectobrasol", with the
# program's icon, and "Floating point overflow.". Enter closes it; the time field keeps its echo
# and the focus, the progress stays at 2 of 3 and the result is unchanged.
# The program goes on: corrected values give "576.00 cal", and Esc ends it
# with exit code 0.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract xclip

# The result's rectangle of a fresh screenshot, into FILE.
grabar_resultado() {
    local tmp
    tmp=$(mktemp --suffix=.png) || e2e_fallo "mktemp failed"
    e2e_grabar_cliente "$tmp"
    convert "$tmp" -crop "${RESULTADO[2]}x${RESULTADO[3]}+${RESULTADO[0]}+${RESULTADO[1]}" +repage "$1"
    rm -f "$tmp"
}

e2e_abrir_brasol
PRINCIPAL=$VENTANA

e2e_escribir 1e300
e2e_teclas Return
e2e_esperar_progreso 1 3 33%
e2e_escribir 1e300
e2e_teclas Return
e2e_esperar_progreso 2 3 66%
grabar_resultado "$E2E_SALIDA/$E2E_NOMBRE-resultado-antes.png"
e2e_escribir 1e300
e2e_teclas Return

e2e_esperar_ventana Proyectobrasol
# The box carries the program's icon: the main window's is the application's.
xprop -id "$VENTANA" _NET_WM_ICON | grep -qF "Icon (16 x 16)" || e2e_fallo "the error box has no program icon"
e2e_activar
e2e_captura_ventana 1-error
e2e_tamano_cliente
# The whole box is read, icon and button included; the message must be in it.
e2e_leer_rotulo 0 0 "$ANCHO" "$ALTO" oscuro
[[ $ROTULO == *"Floating point overflow."* ]] || e2e_fallo "the error box reads '$ROTULO'"
e2e_log "the error box reads '$ROTULO'"

e2e_teclas Return
e2e_esperar_cierre_ventana Proyectobrasol
vive "$PROGRAMA_PID" || e2e_fallo "the program ended after the error box"

# The box took nothing away: echo, focus, progress and result as before.
VENTANA=$PRINCIPAL
e2e_comprobar_campo "1E300 seg" "the time field after the error"
e2e_esperar_progreso 2 3 66%
grabar_resultado "$E2E_SALIDA/$E2E_NOMBRE-resultado-despues.png"
diferentes=$(compare -metric AE "$E2E_SALIDA/$E2E_NOMBRE-resultado-antes.png" \
    "$E2E_SALIDA/$E2E_NOMBRE-resultado-despues.png" null: 2>&1 || true)
[[ $diferentes == 0 ]] || e2e_fallo "the result changed with the error ($diferentes pixels differ)"
e2e_captura_ventana 2-despues

# Still usable: the three fields corrected, from the first one on. A click
# does not select the text, so Ctrl+A first, as the new value replaces it.
brasol_clic Edit1
for valor in 10 2 60; do
    e2e_teclas ctrl+a
    e2e_escribir "$valor"
    e2e_teclas Return
done
brasol_esperar_resultado "576.00 cal"
e2e_esperar_progreso 3 3 100%
e2e_captura_ventana 3-corregido

e2e_teclas shift+Tab
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the time field"
