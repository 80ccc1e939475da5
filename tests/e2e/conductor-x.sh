# shellcheck shell=bash disable=SC2034
# A generic X driver for the end-to-end tests: start a program on the private
# X session started by sesion-x.sh and drive it the way a person would, with
# the keyboard and the mouse going through the X server and the window
# manager; read back what it shows. Nothing here knows the program's windows:
# their layout is in brasol.sh, which sources this file.
#
# To be sourced after setting:
#   BRASOL_PROGRAMA    the executable under test
#   BRASOL_E2E_SESION  the directory given to "sesion-x.sh iniciar"
#   BRASOL_E2E_SALIDA  (optional) where screenshots and program logs go
#
# Coordinates: xdotool finds the client window by its name, because openbox
# reparents the client into a frame that carries no name. Positions inside the
# window are therefore relative to the client window's origin, which
# e2e_origen_cliente reads from xwininfo ("Absolute upper-left").
# "xdotool getwindowgeometry" is not used for this: for a reparented window it
# adds the offset inside the frame a second time.

set -euo pipefail

E2E_ESPERA=${BRASOL_E2E_ESPERA:-30}   # seconds for every wait
E2E_NOMBRE=${E2E_NOMBRE:-$(basename "${0%.sh}")}
E2E_SALIDA=${BRASOL_E2E_SALIDA:-${BRASOL_E2E_SESION:-.}/salida}
PROGRAMA_PID=""
VENTANA=""
CODIGO_SALIDA=""

e2e_log() {
    echo "[$E2E_NOMBRE] $*"
}

# Reports the failure with a screenshot and the program's output, and ends
# the script; the EXIT trap then ends the program.
e2e_fallo() {
    echo "[$E2E_NOMBRE] FAILED: $*" >&2
    e2e_captura fallo >&2 || true
    if [[ -s $E2E_SALIDA/$E2E_NOMBRE.log ]]; then
        echo "---- program output ----" >&2
        cat "$E2E_SALIDA/$E2E_NOMBRE.log" >&2
    fi
    exit 1
}

# Runs COMMAND until it succeeds, failing with MESSAGE once E2E_ESPERA
# seconds have passed: e2e_hasta MESSAGE COMMAND...
e2e_hasta() {
    local mensaje=$1 limite=$((SECONDS + E2E_ESPERA))
    shift
    until "$@"; do
        ((SECONDS < limite)) || e2e_fallo "$mensaje"
        sleep 0.1
    done
}

# Loads the session written by sesion-x.sh and makes sure the program is
# ended when the script ends, however it ends.
e2e_preparar() {
    [[ -n ${BRASOL_PROGRAMA:-} ]] || { echo "BRASOL_PROGRAMA is not set" >&2; exit 1; }
    [[ -n ${BRASOL_E2E_SESION:-} ]] || { echo "BRASOL_E2E_SESION is not set" >&2; exit 1; }
    [[ -x $BRASOL_PROGRAMA ]] || { echo "no program at $BRASOL_PROGRAMA" >&2; exit 1; }
    [[ -f $BRASOL_E2E_SESION/sesion.env ]] ||
        { echo "no X session in $BRASOL_E2E_SESION (the set-up test did not run?)" >&2; exit 1; }
    set -a
    # shellcheck disable=SC1091
    source "$BRASOL_E2E_SESION/sesion.env"
    set +a
    # Always X11 through the private session, never the desktop of the person
    # running the tests nor the offscreen platform of the window tests.
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
    export LC_ALL=${BRASOL_E2E_LOCALE:-C.UTF-8}
    mkdir -p "$E2E_SALIDA"
    trap e2e_al_salir EXIT
}

e2e_al_salir() {
    local codigo=$?
    e2e_terminar_programa
    exit "$codigo"
}

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/procesos.sh"

# Starts the program with the given command-line arguments; its output goes
# to a log beside the screenshots.
e2e_iniciar_programa() {
    "$BRASOL_PROGRAMA" "$@" </dev/null >"$E2E_SALIDA/$E2E_NOMBRE.log" 2>&1 &
    PROGRAMA_PID=$!
    VENTANA=""
    CODIGO_SALIDA=""
    e2e_log "started $(basename "$BRASOL_PROGRAMA") $* (pid $PROGRAMA_PID)"
}

# Waits until the program shows a window whose name is exactly NAME and
# leaves its id in VENTANA. Fails early if the program ends meanwhile.
e2e_esperar_ventana() {
    local nombre=$1 limite=$((SECONDS + ${2:-$E2E_ESPERA})) ids patron
    # shellcheck disable=SC2001,SC2016
    patron="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$nombre")\$"
    while ((SECONDS < limite)); do
        ids=$(xdotool search --all --onlyvisible --pid "$PROGRAMA_PID" --name "$patron" 2>/dev/null || true)
        if [[ -n $ids ]]; then
            [[ $(wc -l <<<"$ids") -eq 1 ]] || e2e_fallo "more than one window named '$nombre': $ids"
            VENTANA=$ids
            return 0
        fi
        vive "$PROGRAMA_PID" || e2e_fallo "the program ended before showing '$nombre'"
        sleep 0.1
    done
    e2e_fallo "no window named '$nombre' within ${2:-$E2E_ESPERA}s"
}

# Makes VENTANA the active window and waits until it has the keyboard focus.
e2e_activar() {
    local limite=$((SECONDS + E2E_ESPERA))
    while ((SECONDS < limite)); do
        if [[ $(xdotool getactivewindow 2>/dev/null) == "$VENTANA" &&
            $(xdotool getwindowfocus 2>/dev/null) == "$VENTANA" ]]; then
            return 0
        fi
        timeout 5 xdotool windowactivate --sync "$VENTANA" >/dev/null 2>&1 || true
        sleep 0.1
    done
    e2e_fallo "window $VENTANA did not get the keyboard focus within ${E2E_ESPERA}s"
}

# Presses keys in the active window (xdotool key syntax: Escape, Tab,
# alt+F4, ...). The keys go through the X server, so the window manager's
# key bindings see them as they see a person's.
e2e_teclas() {
    e2e_activar
    xdotool key --delay 80 "$@"
}

# Types TEXT into the focused control.
e2e_escribir() {
    e2e_activar
    xdotool type --delay 80 -- "$1"
}

# Client-area origin of VENTANA in screen coordinates: ORIGEN_X, ORIGEN_Y.
e2e_origen_cliente() {
    local info
    info=$(xwininfo -id "$VENTANA") || e2e_fallo "xwininfo failed on $VENTANA"
    ORIGEN_X=$(awk -F: '/Absolute upper-left X/ {print $2+0}' <<<"$info")
    ORIGEN_Y=$(awk -F: '/Absolute upper-left Y/ {print $2+0}' <<<"$info")
}

# Client-area size of VENTANA: ANCHO, ALTO.
e2e_tamano_cliente() {
    local info
    info=$(xwininfo -id "$VENTANA") || e2e_fallo "xwininfo failed on $VENTANA"
    ANCHO=$(awk -F: '/^ *Width:/ {print $2+0}' <<<"$info")
    ALTO=$(awk -F: '/^ *Height:/ {print $2+0}' <<<"$info")
}

# Decorations that openbox puts around VENTANA: MARCO_IZQ, MARCO_DER,
# MARCO_ARR, MARCO_ABA (left, right, top with the title bar, bottom).
e2e_marco() {
    local valores
    valores=$(xprop -id "$VENTANA" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [[ $valores =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || e2e_fallo "window $VENTANA has no frame: '$valores'"
    IFS=, read -r MARCO_IZQ MARCO_DER MARCO_ARR MARCO_ABA <<<"$valores"
}

# Moves the pointer to client position X, Y of VENTANA and clicks there
# with the left button.
e2e_clic() {
    local x=$1 y=$2
    e2e_activar
    e2e_origen_cliente
    e2e_clic_en_pantalla $((ORIGEN_X + x)) $((ORIGEN_Y + y))
}

e2e_clic_en_pantalla() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click 1
}

# Clicks the close box of the title bar: the rightmost button (the theme's
# title layout ends in C), a square as high as the title bar, so its middle
# lies half the title bar's height in from the frame's right edge.
e2e_clic_caja_cerrar() {
    e2e_activar
    e2e_origen_cliente
    e2e_tamano_cliente
    e2e_marco
    local borde_derecho=$((ORIGEN_X + ANCHO + MARCO_DER))
    e2e_clic_en_pantalla $((borde_derecho - MARCO_ARR / 2 - 1)) $((ORIGEN_Y - MARCO_ARR / 2))
}

# Waits until the window manager shows a pop-up menu (the window menu that
# Alt+Space opens). Keys pressed after that go to the menu.
e2e_esperar_menu() {
    local limite=$((SECONDS + E2E_ESPERA)) w
    while ((SECONDS < limite)); do
        for w in $(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null); do
            if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU; then
                return 0
            fi
        done
        sleep 0.1
    done
    e2e_fallo "no window menu appeared within ${E2E_ESPERA}s"
}

# Waits until the window's picture stops changing, so that a screenshot shows
# it fully painted: two consecutive grabs 0.2 s apart must be equal. Gives up
# quietly after a few seconds (a blinking text cursor may never hold still).
e2e_esperar_dibujo() {
    local antes="" ahora i
    for ((i = 0; i < 25; i++)); do
        ahora=$(import -window "$VENTANA" rgb:- 2>/dev/null | md5sum)
        [[ $ahora == "$antes" ]] && return 0
        antes=$ahora
        sleep 0.2
    done
}

# Screenshot of the whole screen into the output directory.
e2e_captura() {
    local fichero=$E2E_SALIDA/$E2E_NOMBRE-$1.png
    import -window root "$fichero" 2>/dev/null && echo "screenshot: $fichero"
}

# Waits until the program ends and leaves its exit code in CODIGO_SALIDA.
# Returns 1 if it is still running after the time limit.
e2e_esperar_fin() {
    local limite=$((SECONDS + ${1:-$E2E_ESPERA}))
    while vive "$PROGRAMA_PID"; do
        ((SECONDS < limite)) || return 1
        sleep 0.1
    done
    CODIGO_SALIDA=0
    wait "$PROGRAMA_PID" || CODIGO_SALIDA=$?
    PROGRAMA_PID=""
    return 0
}

# Ends the program if it still runs: TERM first, then KILL.
e2e_terminar_programa() {
    [[ -n $PROGRAMA_PID ]] || return 0
    if vive "$PROGRAMA_PID"; then
        kill -TERM "$PROGRAMA_PID" 2>/dev/null || true
        e2e_esperar_fin 5 || { kill -KILL "$PROGRAMA_PID" 2>/dev/null || true; }
    fi
    wait "$PROGRAMA_PID" 2>/dev/null || true
    PROGRAMA_PID=""
}

# Asserts that the program ends by itself with exit code 0.
e2e_comprobar_fin_normal() {
    local que=$1
    e2e_esperar_fin || e2e_fallo "$que did not end the program within ${E2E_ESPERA}s"
    [[ $CODIGO_SALIDA -eq 0 ]] || e2e_fallo "$que ended the program with exit code $CODIGO_SALIDA, not 0"
    e2e_log "$que ended the program with exit code 0"
}

# ---- Reading what the window shows ----
#
# Entry fields are read through the clipboard, as a person would copy them:
# Ctrl+A, Ctrl+C, then xclip. Labels cannot be copied, so they are read from
# a screenshot with OCR (tesseract). The result and the percentage are drawn
# without anti-aliasing in one flat colour, so their crop is turned into
# black text on white by that exact colour before it is enlarged and read,
# which is much more dependable than reading the colour picture. Even so,
# that blocky font makes tesseract drop or confuse a "." or "," in about one
# text in ten, so the tests compare only texts that are known to read back
# exactly (the picture of a given text is always the same), and they keep
# polling until the text matches or the time is up (the screen may not be
# painted yet).

E2E_LECTURAS=0   # counter that makes every clipboard marker unique

# Fails at once, saying what to do, if one of the given commands is missing.
e2e_necesita() {
    local p
    if p=$(falta_orden "$@"); then e2e_fallo "'$p' is not installed; run: bash scripts/instalar-dependencias.sh"; fi
}

# Screenshot of VENTANA's client area into FILE (PNG).
e2e_grabar_cliente() {
    import -window "$VENTANA" "$1" 2>/dev/null || e2e_fallo "could not grab window $VENTANA"
}

# Screenshot of VENTANA alone into the output directory, for people to look
# at: NAME-STEP.png.
e2e_captura_ventana() {
    local fichero=$E2E_SALIDA/$E2E_NOMBRE-$1.png
    e2e_esperar_dibujo
    e2e_grabar_cliente "$fichero"
    echo "screenshot: $fichero"
}

# OCR of the rectangle X Y W H of the picture FILE, where the text is drawn
# in COLOUR (ImageMagick colour, e.g. '#FF0000'), or in anti-aliased dark
# letters on a light ground if COLOUR is the word "oscuro". Leaves the text
# read, on one line, in ROTULO: empty if no letter is there. WHITELIST, if
# given, limits the characters tesseract may answer.
e2e_ocr() {
    local fichero=$1 x=$2 y=$3 w=$4 h=$5 color=$6 lista=${7:-} tmp
    ROTULO=""
    tmp=$(mktemp -d) || e2e_fallo "mktemp failed"
    # Text pixels black, everything else white; a white margin and a
    # threefold enlargement give tesseract the letter size it reads best;
    # eroding the white (thickening the strokes by one pixel) keeps the
    # small dots and commas from vanishing.
    local -a tinta=(-fill black -opaque "$color" -fill white +opaque black) engrosar=(-morphology Erode Diamond:1)
    if [[ $color == oscuro ]]; then
        # Anti-aliased dark text on a light ground: the grey levels are kept.
        tinta=(-colorspace Gray)
        engrosar=()
    fi
    if ! convert "$fichero" -crop "${w}x${h}+${x}+${y}" +repage "${tinta[@]}" "$tmp/texto.png" 2>/dev/null; then
        rm -rf "$tmp"
        e2e_fallo "could not crop $fichero"
    fi
    # No pixel of the colour: nothing written there (tesseract would make up
    # a letter or two from a blank picture).
    if [[ $(convert "$tmp/texto.png" -threshold 50% -format '%[fx:minima]' info: 2>/dev/null) == 0 ]]; then
        convert "$tmp/texto.png" -bordercolor white -border 10 -resize 300% "${engrosar[@]}" "$tmp/rotulo.png" 2>/dev/null ||
            { rm -rf "$tmp"; e2e_fallo "could not enlarge the crop of $fichero"; }
        local -a opciones=(--psm 7)
        [[ -n $lista ]] && opciones+=(-c "tessedit_char_whitelist=$lista")
        ROTULO=$(timeout 30 tesseract "$tmp/rotulo.png" - "${opciones[@]}" 2>/dev/null | tr '\n' ' ' | sed 's/^ *//; s/ *$//')
    fi
    rm -rf "$tmp"
}

# OCR of the client rectangle X Y W H of VENTANA, as e2e_ocr: leaves ROTULO.
e2e_leer_rotulo() {
    local tmp
    tmp=$(mktemp --suffix=.png) || e2e_fallo "mktemp failed"
    e2e_grabar_cliente "$tmp"
    e2e_ocr "$tmp" "$@"
    rm -f "$tmp"
}

# Waits until the rectangle X Y W H, drawn in COLOUR, reads EXPECTED, and
# fails with what it read last if that does not happen in time.
e2e_esperar_rotulo() {
    local x=$1 y=$2 w=$3 h=$4 color=$5 esperado=$6 lista=${7:-} que=${8:-"the text at $1,$2"}
    local limite=$((SECONDS + E2E_ESPERA))
    while ((SECONDS < limite)); do
        e2e_leer_rotulo "$x" "$y" "$w" "$h" "$color" "$lista"
        [[ $ROTULO == "$esperado" ]] && return 0
        vive "$PROGRAMA_PID" || e2e_fallo "the program ended while waiting for $que"
        sleep 0.2
    done
    e2e_fallo "$que reads '$ROTULO', expected '$esperado'"
}

# Text of the entry field that has the keyboard focus, in CAMPO. A unique
# marker is typed at the end first and taken off again afterwards, so that a
# stale clipboard or an empty field (Ctrl+C copies nothing from one) cannot
# pass for the field's text: the copy must end with the marker.
e2e_leer_campo() {
    local marca limite texto
    E2E_LECTURAS=$((E2E_LECTURAS + 1))
    marca="#$E2E_LECTURAS"
    e2e_teclas End
    xdotool type --delay 80 -- "$marca"
    xdotool key --delay 80 ctrl+a ctrl+c End
    limite=$((SECONDS + E2E_ESPERA))
    while ((SECONDS < limite)); do
        texto=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        if [[ $texto == *"$marca" ]]; then
            CAMPO=${texto%"$marca"}
            # Take the marker off again, one character at a time.
            local -a borrar=()
            local i
            for ((i = 0; i < ${#marca}; i++)); do borrar+=(BackSpace); done
            xdotool key --delay 80 "${borrar[@]}"
            return 0
        fi
        sleep 0.1
    done
    e2e_fallo "the focused field could not be copied to the clipboard (last read: '$texto')"
}

# Asserts that the focused entry field reads EXPECTED.
e2e_comprobar_campo() {
    local esperado=$1 que=${2:-the focused field}
    e2e_leer_campo
    [[ $CAMPO == "$esperado" ]] || e2e_fallo "$que reads '$CAMPO', expected '$esperado'"
    e2e_log "$que reads '$CAMPO'"
}

# True if the program shows a window named exactly NAME.
e2e_ventana_visible() {
    local patron
    # shellcheck disable=SC2001,SC2016
    patron="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")\$"
    xdotool search --all --onlyvisible --pid "$PROGRAMA_PID" --name "$patron" >/dev/null 2>&1
}

# Waits until the program no longer shows a window named exactly NAME.
e2e_esperar_cierre_ventana() {
    local nombre=$1 limite=$((SECONDS + ${2:-$E2E_ESPERA}))
    while ((SECONDS < limite)); do
        e2e_ventana_visible "$nombre" || return 0
        vive "$PROGRAMA_PID" || e2e_fallo "the program ended while '$nombre' was open"
        sleep 0.1
    done
    e2e_fallo "the window '$nombre' is still shown after ${2:-$E2E_ESPERA}s"
}

# Screen rectangle of VENTANA with the window manager's frame:
# MARCO_X, MARCO_Y, MARCO_ANCHO, MARCO_ALTO.
e2e_rectangulo_marco() {
    e2e_origen_cliente
    e2e_tamano_cliente
    e2e_marco
    MARCO_X=$((ORIGEN_X - MARCO_IZQ))
    MARCO_Y=$((ORIGEN_Y - MARCO_ARR))
    MARCO_ANCHO=$((ANCHO + MARCO_IZQ + MARCO_DER))
    MARCO_ALTO=$((ALTO + MARCO_ARR + MARCO_ABA))
}

# Id of a shown hint window (tooltip) of the program in HINT, or empty.
e2e_buscar_hint() {
    local w
    HINT=""
    for w in $(xdotool search --all --onlyvisible --pid "$PROGRAMA_PID" --name '' 2>/dev/null); do
        if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
            HINT=$w
            return 0
        fi
    done
}

# Rests the pointer on client position X, Y of VENTANA until a hint appears,
# and checks that it reads EXPECTED. The hint is grabbed the moment it shows,
# as it hides again by itself after a few seconds. A hint that has hidden
# itself comes back only after the pointer has left the control, so if none
# shows within five seconds the pointer goes out of the window and back.
e2e_comprobar_hint() {
    local x=$1 y=$2 esperado=$3 limite=$((SECONDS + E2E_ESPERA)) intento=0 leido="" tmp
    tmp=$(mktemp --suffix=.png) || e2e_fallo "mktemp failed"
    e2e_activar
    e2e_origen_cliente
    while ((SECONDS < limite)); do
        if ((intento % 50 == 0)); then
            if ((intento > 0)); then
                xdotool mousemove --sync 0 0
                sleep 0.3
            fi
            # Qt takes the first position in a window as the entry and
            # only a further move as a move, so the pointer comes to rest
            # in two steps.
            xdotool mousemove --sync $((ORIGEN_X + x - 2)) $((ORIGEN_Y + y - 2))
            sleep 0.1
            xdotool mousemove --sync $((ORIGEN_X + x)) $((ORIGEN_Y + y))
        fi
        intento=$((intento + 1))
        e2e_buscar_hint
        # The hint of the control left behind may still be shown for a
        # moment, so a hint that reads otherwise is read again.
        if [[ -n $HINT ]] && import -window "$HINT" "$tmp" 2>/dev/null; then
            local ancho alto
            read -r ancho alto < <(identify -format '%w %h\n' "$tmp")
            e2e_ocr "$tmp" 0 0 "$ancho" "$alto" oscuro
            leido=$ROTULO
            if [[ $leido == "$esperado" ]]; then
                mv "$tmp" "$E2E_SALIDA/$E2E_NOMBRE-hint-$x-$y.png"
                e2e_log "the hint at $x,$y reads '$leido'"
                return 0
            fi
        fi
        vive "$PROGRAMA_PID" || e2e_fallo "the program ended while waiting for a hint"
        sleep 0.1
    done
    rm -f "$tmp"
    [[ -n $leido ]] || e2e_fallo "no hint appeared at $x,$y within ${E2E_ESPERA}s"
    e2e_fallo "the hint at $x,$y reads '$leido', expected '$esperado'"
}
