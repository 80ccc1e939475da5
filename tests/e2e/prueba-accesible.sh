#!/usr/bin/env bash
# The program as a screen reader meets it, read over the accessibility bus:
# after start, the frame with its radio buttons in their groups (the checked
# one of each group checked), the entry fields named by their captions as
# they are said, without brackets or colons, the
# progress bar with its value and the pictures with their names; nothing a
# person sees is unnamed, nothing is a check box or a filler. After one
# calculation typed at the keyboard: the echoes, the bar full, the result,
# whose change was announced, and the focus on "Nuevos Datos". The
# information icon's press action opens the about box, a dialog owned by the
# main window. Under Spanish settings the error box's button reads
# "Aceptar".
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/accesibilidad.sh"
e2e_preparar
e2e_necesita xprop
e2e_iniciar_accesibilidad

e2e_en_arbol_re() {
    grep -qE -- "$1" <<<"$ARBOL" || {
        printf '%s\n' "$ARBOL" >&2
        e2e_fallo "the tree has no line matching '$1'"
    }
}

# What no tree of the program may hold: a radio button read as a check box,
# a window or picture read as a filler, an object without a name that is
# shown (the about box's labels are in the tree while it is hidden).
comprobar_sin_anonimos() {
    e2e_no_en_arbol "check box|filler"
    e2e_no_en_arbol "^ *[a-z ]+ '' \[[^]]*showing"
}

# Reads the tree into NAME and tells whether it has a line matching the grep
# arguments that follow: arbol_con NAME GREP_ARGUMENTS...
arbol_con() {
    local nombre=$1
    shift
    e2e_leer_arbol "$nombre" && grep -q "$@" <<<"$ARBOL"
}

e2e_abrir_brasol
PRINCIPAL=$VENTANA
e2e_leer_arbol 1-inicio
lineas=(
    "  frame 'Brasol' [showing]"
    "    image 'Información' [showing] actions=Press"
    "    label '[]' [showing]"
    "    progress bar 'Estado Introducción de datos' [showing] value=0/0..3 actions=Increase,Decrease"
    "    panel 'Datos de partida' [showing]"
    "      radio button 'Resistencia Intensidad y Tiempo' [checked,focusable,showing] actions=Toggle,SetFocus"
    "      radio button 'Potencia y Tiempo' [focusable,showing] actions=Toggle,SetFocus"
    "      radio button 'Energía' [focusable,showing] actions=Toggle,SetFocus"
    "    panel 'Unidad Calor' [showing]"
    "      radio button 'calorías' [checked,focusable,showing] actions=Toggle,SetFocus"
    "      radio button 'Kcal' [focusable,showing] actions=Toggle,SetFocus"
    "    panel 'Unidad Tiempo' [showing]"
    "      radio button 'seg' [checked,focusable,showing] actions=Toggle,SetFocus"
    "      radio button 'horas' [focusable,showing] actions=Toggle,SetFocus"
    "    text 'Resistencia R, Ohms' [editable,focusable,focused,showing] text='' actions=SetFocus labelled-by->'Resistencia R, Ohms'"
    "    text 'Intensidad I, A' [editable,focusable,showing] text='' actions=SetFocus labelled-by->'Intensidad I, A'"
    "    text 'Tiempo t, seg' [editable,focusable,showing] text='' actions=SetFocus labelled-by->'Tiempo t, seg'"
    "    image 'Q = 0,24 · R · I² · t' [showing]"
    "    image 'Voltaria' [showing]"
    "    push button 'Nuevos Datos' [focusable,showing] actions=Press,SetFocus"
)
for l in "${lineas[@]}"; do e2e_en_arbol "$l"; done
comprobar_sin_anonimos
e2e_log "after start the tree reads as expected"

# One calculation, while the name changes are listened to.
/usr/bin/python3 "$ATSPI_PY" escuchar "$PROGRAMA_PID" 120 >"$E2E_SALIDA/$E2E_NOMBRE-eventos.txt" 2>&1 &
OYENTE=$!
e2e_hasta "the event listener did not start" grep -q listening "$E2E_SALIDA/$E2E_NOMBRE-eventos.txt"
for valor in 10 2 60; do
    e2e_escribir "$valor"
    e2e_teclas Return
done
e2e_hasta "the result never reached the tree" arbol_con 2-calculo -F "label '576.00 cal'"
sleep 0.5
kill "$OYENTE" 2>/dev/null || true
wait "$OYENTE" 2>/dev/null || true
lineas=(
    "    label '100%' [showing]"
    "    progress bar 'Estado Introducción de datos' [showing] value=3/0..3 actions=Increase,Decrease"
    "    text 'Resistencia R, Ohms' [editable,focusable,showing] text='10 Ohms' actions=SetFocus labelled-by->'Resistencia R, Ohms'"
    "    text 'Intensidad I, A' [editable,focusable,showing] text='2 A' actions=SetFocus labelled-by->'Intensidad I, A'"
    "    text 'Tiempo t, seg' [editable,focusable,showing] text='60 seg' actions=SetFocus labelled-by->'Tiempo t, seg'"
    "    push button 'Nuevos Datos' [focusable,focused,showing] actions=Press,SetFocus"
)
for l in "${lineas[@]}"; do e2e_en_arbol "$l"; done
e2e_en_arbol_re "^    label '576.00 cal' "
comprobar_sin_anonimos
grep -qF "object:property-change:accessible-name label '576.00 cal'" "$E2E_SALIDA/$E2E_NOMBRE-eventos.txt" || {
    cat "$E2E_SALIDA/$E2E_NOMBRE-eventos.txt" >&2
    e2e_fallo "the new result was not announced"
}
e2e_log "after a calculation the tree reads as expected, and the result was announced"

# The information icon pressed by the screen reader opens the about box:
# a dialog, owned by the main window.
e2e_accion image "Información" Press
e2e_esperar_ventana "información"
ACERCA=$VENTANA
dueno=$(xprop -id "$ACERCA" WM_TRANSIENT_FOR | awk '{print $NF}')
((dueno == PRINCIPAL)) || e2e_fallo "the about box is owned by '$dueno', not by the main window $PRINCIPAL"
xprop -id "$ACERCA" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
    e2e_fallo "the about box is not a dialog: $(xprop -id "$ACERCA" _NET_WM_WINDOW_TYPE)"
e2e_leer_arbol 3-acerca-de
e2e_en_arbol_re "^  dialog 'información' \[[^]]*showing"
e2e_log "the press action opened the about box, a dialog owned by the main window"
e2e_teclas alt+F4
e2e_esperar_cierre_ventana "información"
VENTANA=$PRINCIPAL
brasol_clic Edit1
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the first entry field"

# Qt's own texts follow the user's language. The shell itself need not
# know the locale.
export LC_ALL=es_ES.UTF-8 2>/dev/null
e2e_abrir_brasol
for valor in 1e300 1e300 1e300; do
    e2e_escribir "$valor"
    e2e_teclas Return
done
e2e_hasta "no error box in the tree" arbol_con 4-error "^  alert "
e2e_en_arbol_re "^    label 'Floating point overflow\.' "
e2e_en_arbol_re "^ +push button 'Aceptar' "
e2e_log "under Spanish settings the error box's button reads 'Aceptar'"
