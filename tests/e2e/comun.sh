# shellcheck shell=bash disable=SC2034
# Functions shared by the end-to-end tests (and by the demonstration in
# scripts/ejecutar.sh): drive the real program on the private X session
# started by sesion-x.sh, the way a person would, with the keyboard and the
# mouse going through the X server and the window manager.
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

# True while the process runs (a zombie counts as ended).
e2e_vive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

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
    # shellcheck disable=SC2016
    patron="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$nombre")\$"
    while ((SECONDS < limite)); do
        ids=$(xdotool search --onlyvisible --pid "$PROGRAMA_PID" --name "$patron" 2>/dev/null || true)
        if [[ -n $ids ]]; then
            [[ $(wc -l <<<"$ids") -eq 1 ]] || e2e_fallo "more than one window named '$nombre': $ids"
            VENTANA=$ids
            return 0
        fi
        e2e_vive "$PROGRAMA_PID" || e2e_fallo "the program ended before showing '$nombre'"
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
    while e2e_vive "$PROGRAMA_PID"; do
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
    if e2e_vive "$PROGRAMA_PID"; then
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

# Starts the program, waits for the main window and gives it the focus.
e2e_abrir_brasol() {
    e2e_iniciar_programa "$@"
    e2e_esperar_ventana Brasol
    e2e_activar
}
