#!/usr/bin/env bash
# A private X session for the end-to-end tests and the demonstration:
# Xvfb on a free display, a D-Bus session bus and the openbox window manager.
#
#   sesion-x.sh iniciar DIR   start the three and write DIR/sesion.env
#   sesion-x.sh detener DIR   stop exactly the processes listed in DIR/sesion.env
#
# DIR/sesion.env can be sourced: it sets DISPLAY, DBUS_SESSION_BUS_ADDRESS and
# XDG_RUNTIME_DIR, and records the pid and start time of every process started
# here, so that stopping never touches anything else (a pid reused by another
# process has another start time).
#
# The daemons are started with every standard stream on /dev/null or a log file:
# CTest waits for the pipes of a test to close, and a daemon holding them would
# keep the set-up test from ever finishing.
set -euo pipefail

AQUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ESPERA_MAXIMA=${BRASOL_E2E_ESPERA:-30}   # seconds for each start-up wait

fallo() {
    echo "sesion-x: $*" >&2
    exit 1
}

# Start time of a process, in clock ticks since boot (field 22 of
# /proc/PID/stat); empty if the process does not exist.
inicio_de() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    # The command name (field 2) may hold spaces; cut after its closing ')'.
    stat=${stat##*) }
    # Now field 3 (state) is the first word, so field 22 is the 20th.
    # shellcheck disable=SC2086
    set -- $stat
    echo "${20}"
}

# shellcheck source-path=SCRIPTDIR
source "$AQUI/procesos.sh"

necesita() {
    local p
    if p=$(falta_orden "$@"); then fallo "'$p' is not installed; run: bash scripts/instalar-dependencias.sh"; fi
}

# Stops one recorded process: TERM, then KILL if it has not gone after 5 s.
detener_proceso() {
    local nombre=$1 pid=$2 inicio=$3 i
    [[ -n $pid ]] || return 0
    if [[ $(inicio_de "$pid") != "$inicio" ]] || ! vive "$pid"; then
        return 0    # already gone, or the pid now belongs to someone else
    fi
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        vive "$pid" || return 0
        sleep 0.1
    done
    echo "sesion-x: $nombre ($pid) did not stop on TERM, killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
}

detener() {
    local dir=$1 fichero=$1/sesion.env
    [[ -f $fichero ]] || return 0
    # Read in a subshell so that the recorded DISPLAY does not leak here.
    local datos
    datos=$(
        # shellcheck disable=SC1090
        source "$fichero"
        echo "${PID_OPENBOX:-} ${INICIO_OPENBOX:-} ${PID_DBUS:-} ${INICIO_DBUS:-} ${PID_XVFB:-} ${INICIO_XVFB:-}"
    )
    local -a d
    read -r -a d <<<"$datos"
    # Clients first, then the server they talk to.
    detener_proceso openbox "${d[0]:-}" "${d[1]:-}"
    detener_proceso dbus-daemon "${d[2]:-}" "${d[3]:-}"
    detener_proceso Xvfb "${d[4]:-}" "${d[5]:-}"
    rm -f "$fichero"
}

# Appends NAME=value to the environment file, quoted for bash.
anotar() {
    printf '%s=%q\n' "$1" "$2" >>"$FICHERO"
}

iniciar() {
    local dir=$1 i
    necesita Xvfb openbox dbus-daemon xprop setsid
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    FICHERO=$dir/sesion.env

    # A session left behind by an interrupted run is stopped first.
    detener "$dir"
    : >"$FICHERO.parcial"
    FICHERO=$dir/sesion.env.parcial
    # If anything below fails, stop what was already started.
    trap 'detener_parcial "$dir"' EXIT

    # Xvfb picks the first display number whose lock file is free and writes
    # it to the descriptor given with -displayfd once it accepts clients.
    # The screen is tall enough for the main window at 200 % with its frame.
    local numero=$dir/display
    rm -f "$numero"
    setsid Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
        3>"$numero" </dev/null >"$dir/xvfb.log" 2>&1 &
    local pid_xvfb=$!
    anotar PID_XVFB "$pid_xvfb"
    anotar INICIO_XVFB "$(inicio_de "$pid_xvfb")"
    for ((i = 0; i < ESPERA_MAXIMA * 10; i++)); do
        [[ -s $numero ]] && break
        vive "$pid_xvfb" || { cat "$dir/xvfb.log" >&2; fallo "Xvfb ended at start-up"; }
        sleep 0.1
    done
    [[ -s $numero ]] || fallo "Xvfb gave no display number within ${ESPERA_MAXIMA}s"
    DISPLAY=:$(tr -dc '0-9' <"$numero")
    export DISPLAY
    anotar DISPLAY "$DISPLAY"

    # A private runtime directory, so that Qt does not complain nor share one.
    local runtime=$dir/runtime
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    anotar XDG_RUNTIME_DIR "$runtime"

    # The session bus forks itself and prints its address and pid once ready.
    local salida_dbus
    salida_dbus=$(dbus-daemon --config-file="$AQUI/dbus-sesion.conf" --fork \
        --print-address=1 --print-pid=1 </dev/null 2>"$dir/dbus.log") ||
        { cat "$dir/dbus.log" >&2; fallo "dbus-daemon did not start"; }
    local direccion pid_dbus
    direccion=$(sed -n 1p <<<"$salida_dbus")
    pid_dbus=$(sed -n 2p <<<"$salida_dbus")
    [[ -n $direccion && $pid_dbus =~ ^[0-9]+$ ]] || fallo "unexpected dbus-daemon output: $salida_dbus"
    anotar PID_DBUS "$pid_dbus"
    anotar INICIO_DBUS "$(inicio_de "$pid_dbus")"
    anotar DBUS_SESSION_BUS_ADDRESS "$direccion"

    # Without a window manager no window would ever get the keyboard focus.
    DBUS_SESSION_BUS_ADDRESS=$direccion XDG_RUNTIME_DIR=$runtime \
        setsid openbox --sm-disable --config-file "$AQUI/openbox-rc.xml" \
        </dev/null >"$dir/openbox.log" 2>&1 &
    local pid_openbox=$!
    anotar PID_OPENBOX "$pid_openbox"
    anotar INICIO_OPENBOX "$(inicio_de "$pid_openbox")"
    # Openbox announces itself on the root window once it manages the screen.
    for ((i = 0; i < ESPERA_MAXIMA * 10; i++)); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            break
        fi
        vive "$pid_openbox" || { cat "$dir/openbox.log" >&2; fallo "openbox ended at start-up"; }
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fallo "openbox did not take the screen within ${ESPERA_MAXIMA}s"

    mv "$FICHERO" "$dir/sesion.env"
    trap - EXIT
    echo "sesion-x: display $DISPLAY ready (Xvfb $pid_xvfb, dbus-daemon $pid_dbus, openbox $pid_openbox)"
}

detener_parcial() {
    local codigo=$? dir=$1
    if [[ -f $dir/sesion.env.parcial ]]; then
        mv "$dir/sesion.env.parcial" "$dir/sesion.env"
        detener "$dir"
    fi
    exit "$codigo"
}

case ${1:-} in
iniciar) [[ $# -eq 2 ]] || fallo "usage: $0 iniciar DIR"; iniciar "$2" ;;
detener) [[ $# -eq 2 ]] || fallo "usage: $0 detener DIR"; detener "$2" ;;
*) fallo "usage: $0 iniciar|detener DIR" ;;
esac
