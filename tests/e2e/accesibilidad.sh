# shellcheck shell=bash disable=SC2034
# The accessibility bus for the end-to-end tests, and reading the program as
# a screen reader does (atspi.py). To be sourced after conductor-x.sh and
# e2e_preparar.
#
# The session bus of the tests starts no services by itself, so the bus
# launcher is started here; it starts the accessibility bus, on which the
# registry of applications is then started by activation. Every one of the
# three is stopped by its pid when the test ends, however it ends.

ATSPI_LANZADOR=/usr/libexec/at-spi-bus-launcher
ATSPI_PY=$(dirname "${BASH_SOURCE[0]}")/atspi.py
ATSPI_PID=""
ATSPI_BUS=""

# The address of the accessibility bus, once the launcher answers: ATSPI_BUS.
atspi_direccion() {
    ATSPI_BUS=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || ATSPI_BUS=""
    [[ -n $ATSPI_BUS ]]
}

e2e_iniciar_accesibilidad() {
    [[ -x $ATSPI_LANZADOR ]] || e2e_fallo "$ATSPI_LANZADOR is missing; run: bash scripts/instalar-dependencias.sh"
    e2e_necesita dbus-send /usr/bin/python3
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        e2e_fallo "python3-gi with Atspi 2.0 is missing; run: bash scripts/instalar-dependencias.sh"
    setsid "$ATSPI_LANZADOR" --launch-immediately </dev/null >"$E2E_SALIDA/$E2E_NOMBRE-atspi.log" 2>&1 &
    ATSPI_PID=$!
    trap e2e_al_salir_accesibilidad EXIT
    local limite=$((SECONDS + E2E_ESPERA))
    until atspi_direccion; do
        ((SECONDS < limite)) || e2e_fallo "the accessibility bus did not start within ${E2E_ESPERA}s"
        vive "$ATSPI_PID" || e2e_fallo "the accessibility bus launcher ended at start-up"
        sleep 0.1
    done
    # Qt then talks to it whether or not a screen reader has asked for it.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    e2e_log "accessibility bus at $ATSPI_BUS (launcher $ATSPI_PID)"
}

# Ends a process by its pid: TERM, then KILL after five seconds.
atspi_terminar() {
    local pid=$1 i
    [[ $pid =~ ^[0-9]+$ ]] && vive "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        vive "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

e2e_detener_accesibilidad() {
    [[ -n $ATSPI_PID ]] || return 0
    local registro="" buses
    # The registry, by the pid of its connection to the bus; then the
    # launcher, which ends its bus; then the bus, should it be left.
    if [[ -n $ATSPI_BUS ]]; then
        registro=$(dbus-send --bus="$ATSPI_BUS" --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
            awk '{print $NF}') || registro=""
    fi
    buses=$(cat /proc/"$ATSPI_PID"/task/*/children 2>/dev/null || true)
    atspi_terminar "$registro"
    atspi_terminar "$ATSPI_PID"
    local b
    for b in $buses; do atspi_terminar "$b"; done
    ATSPI_PID=""
}

e2e_al_salir_accesibilidad() {
    local codigo=$?
    e2e_terminar_programa
    e2e_detener_accesibilidad
    exit "$codigo"
}

# The program's tree as the screen reader reads it, into ARBOL and into
# NAME.txt in the output directory. Waits until the program is on the bus
# with its main window.
e2e_leer_arbol() {
    local limite=$((SECONDS + E2E_ESPERA))
    while ((SECONDS < limite)); do
        if ARBOL=$(timeout 60 /usr/bin/python3 "$ATSPI_PY" arbol "$PROGRAMA_PID" 2>&1) &&
            grep -q "^  frame " <<<"$ARBOL"; then
            printf '%s\n' "$ARBOL" >"$E2E_SALIDA/$E2E_NOMBRE-$1.txt"
            return 0
        fi
        vive "$PROGRAMA_PID" || e2e_fallo "the program ended while its tree was read"
        sleep 0.2
    done
    e2e_fallo "the program's tree could not be read: $ARBOL"
}

# Asserts that the tree read last holds LINE, exactly, indentation included.
e2e_en_arbol() {
    grep -qxF -- "$1" <<<"$ARBOL" || {
        printf '%s\n' "$ARBOL" >&2
        e2e_fallo "the tree has no line '$1'"
    }
}

# Asserts that the tree read last holds no line matching the pattern.
e2e_no_en_arbol() {
    if grep -qE -- "$1" <<<"$ARBOL"; then
        printf '%s\n' "$ARBOL" >&2
        e2e_fallo "the tree has a line matching '$1'"
    fi
}

# Does ACTION on the object with ROLE and NAME, as a screen reader would.
e2e_accion() {
    timeout 60 /usr/bin/python3 "$ATSPI_PY" accion "$PROGRAMA_PID" "$@" ||
        e2e_fallo "the action $3 on the $1 '$2' failed"
}
