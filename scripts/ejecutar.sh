#!/usr/bin/env bash
# Installs what is missing, builds ProyectoBrasol in build/ and runs it.
#
#   bash scripts/ejecutar.sh [--demo] [--captura FILE]
#
# BRASOL_COMPILACION names another build tree instead of build/.
#
# On a desktop (DISPLAY or WAYLAND_DISPLAY set) the program opens there and
# the script ends with the program's exit code.
#
# Without a display, or with --demo, it shows a short demonstration instead:
# the program runs on a private virtual display (Xvfb with the openbox window
# manager), the script waits for the window "Brasol", saves a screenshot of it
# (build/captura.png, or the FILE given with --captura), presses Esc in the
# first entry field, which closes the program, and reports the exit code.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

compilacion=${BRASOL_COMPILACION:-build}
demo=0
captura=$compilacion/captura.png
while (($#)); do
    case $1 in
    --demo) demo=1 ;;
    --captura)
        [[ $# -ge 2 ]] || { echo "--captura needs a file name" >&2; exit 2; }
        captura=$2
        shift
        ;;
    *)
        echo "usage: $0 [--demo] [--captura FILE]" >&2
        exit 2
        ;;
    esac
    shift
done

bash scripts/instalar-dependencias.sh

# Ninja is the generator of a new build tree; an existing one keeps its own.
if [[ -f $compilacion/CMakeCache.txt ]]; then
    cmake -S . -B "$compilacion"
else
    cmake -S . -B "$compilacion" -G Ninja
fi
cmake --build "$compilacion" --target ProyectoBrasol
compilacion=$(cd "$compilacion" && pwd)
programa=""
for candidato in "$compilacion/ProyectoBrasol" "$compilacion/src/ProyectoBrasol"; do
    if [[ -x $candidato ]]; then
        programa=$candidato
        break
    fi
done
[[ -n $programa ]] || { echo "ProyectoBrasol was built but not found in $compilacion" >&2; exit 1; }

if ((demo == 0)); then
    if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
        exec "$programa"
    fi
    echo
    echo "There is no display here (DISPLAY and WAYLAND_DISPLAY are empty)."
    echo "Showing a short demonstration on a virtual display instead."
fi

# ---- Demonstration on a private virtual display ------------------------------
# The session, the program and every step are those of the end-to-end tests
# (tests/e2e/demostracion.py); everything started there is ended by its pid.

mkdir -p "$(dirname "$captura")"
captura=$(cd "$(dirname "$captura")" && pwd)/$(basename "$captura")
exec /usr/bin/python3 -B tests/e2e/demostracion.py "$programa" "$compilacion/demo" --captura "$captura"
