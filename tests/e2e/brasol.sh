# shellcheck shell=bash disable=SC2034
# The program's layout for the end-to-end tests: where its controls are,
# from geometria.txt, and the steps that read its main window (the progress
# bar, the percentage, the result). Sources the generic X driver,
# conductor-x.sh; the tests source this file.

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/conductor-x.sh"

# "window.control" -> "container left top width height"
declare -A E2E_GEOMETRIA=()
while read -r ventana control contenedor izquierda arriba ancho alto; do
    [[ -z $ventana || $ventana == \#* ]] && continue
    E2E_GEOMETRIA[$ventana.$control]="$contenedor $izquierda $arriba $ancho $alto"
done <"$(dirname "${BASH_SOURCE[0]}")/geometria.txt"
unset ventana control contenedor izquierda arriba ancho alto

# Client rectangle of CONTROL in WINDOW (a name in geometria.txt; the main
# window is "Brasol"), its containers' offsets added up: RECT=(X Y W H).
brasol_rectangulo() {
    local ventana=$1 control=$2 contenedor x y w h dx dy
    [[ -n ${E2E_GEOMETRIA[$ventana.$control]:-} ]] || e2e_fallo "geometria.txt has no $control in $ventana"
    read -r contenedor x y w h <<<"${E2E_GEOMETRIA[$ventana.$control]}"
    while [[ $contenedor != - ]]; do
        [[ -n ${E2E_GEOMETRIA[$ventana.$contenedor]:-} ]] || e2e_fallo "geometria.txt has no $contenedor in $ventana"
        read -r contenedor dx dy _ _ <<<"${E2E_GEOMETRIA[$ventana.$contenedor]}"
        x=$((x + dx)) y=$((y + dy))
    done
    RECT=("$x" "$y" "$w" "$h")
}

# Client position of the middle of CONTROL in WINDOW: CENTRO=(X Y).
brasol_centro() {
    brasol_rectangulo "$@"
    CENTRO=($((RECT[0] + RECT[2] / 2)) $((RECT[1] + RECT[3] / 2)))
}

# Clicks the middle of CONTROL of the main window.
brasol_clic() {
    brasol_centro Brasol "$1"
    e2e_clic "${CENTRO[@]}"
}

# Client size of WINDOW as geometria.txt gives it, "WxH".
brasol_tamano() {
    brasol_rectangulo "$1" Cliente
    TAMANO=${RECT[2]}x${RECT[3]}
}

# Starts the program, waits for the main window and gives it the focus.
e2e_abrir_brasol() {
    e2e_iniciar_programa "$@"
    e2e_esperar_ventana Brasol
    e2e_activar
}

# Where the result is read: LabelResultado grows to the right, up to the
# window's edge. RESULTADO=(X Y W H).
brasol_rectangulo Brasol Cliente
ANCHO_BRASOL=${RECT[2]}
brasol_rectangulo Brasol LabelResultado
RESULTADO=("${RECT[0]}" "${RECT[1]}" $((ANCHO_BRASOL - RECT[0])) "${RECT[3]}")
RESULTADO_ROJO='#FF0000'
SIGNOS_RESULTADO='0123456789.,-+EcalKINF '

# Filled part of the progress bar, in pixels along its middle row inside the
# frame, in RELLENO (of BARRA_INTERIOR): the chunk is blue, the groove grey
# or white.
brasol_rectangulo Brasol ProgressBar1
BARRA_INTERIOR=$((RECT[2] - 2))
BARRA_RECORTE="${BARRA_INTERIOR}x1+$((RECT[0] + 1))+$((RECT[1] + RECT[3] / 2))"
e2e_relleno_barra() {
    local tmp
    tmp=$(mktemp --suffix=.png) || e2e_fallo "mktemp failed"
    e2e_grabar_cliente "$tmp"
    RELLENO=$(convert "$tmp" -crop "$BARRA_RECORTE" +repage txt:- 2>/dev/null |
        awk 'NR > 1 { s = $0; sub(/^[^(]*\(/, "", s); split(s, c, /[,)]/); if (c[3] - c[1] > 80) n++ }
             END { print n + 0 }')
    rm -f "$tmp"
}

# The percentage next to "Estado Introducción de datos:" (LabelBar, purple),
# read in a box around it wide enough for "100%".
brasol_rectangulo Brasol LabelBar
PORCENTAJE=($((RECT[0] - 2)) $((RECT[1] - 2)) 100 16 '#800080')

# Waits until the bar shows POSITION of MAX (within two pixels of the
# filled width that fraction gives) and the percentage reads PERCENT.
e2e_esperar_progreso() {
    local posicion=$1 maximo=$2 porcentaje=$3
    local esperado=$((BARRA_INTERIOR * posicion / maximo)) limite=$((SECONDS + E2E_ESPERA))
    while ((SECONDS < limite)); do
        e2e_relleno_barra
        ((RELLENO >= esperado - 2 && RELLENO <= esperado + 2)) && break
        sleep 0.1
    done
    ((RELLENO >= esperado - 2 && RELLENO <= esperado + 2)) ||
        e2e_fallo "the progress bar is filled $RELLENO of $BARRA_INTERIOR pixels, expected about $esperado ($posicion of $maximo)"
    e2e_esperar_rotulo "${PORCENTAJE[@]}" "$porcentaje" '0123456789%[]' "the progress text"
    e2e_log "progress $posicion of $maximo, '$porcentaje'"
}

# Waits until the result reads EXPECTED.
brasol_esperar_resultado() {
    e2e_esperar_rotulo "${RESULTADO[@]}" "$RESULTADO_ROJO" "$1" "$SIGNOS_RESULTADO" "the result"
    e2e_log "the result reads '$1'"
}
