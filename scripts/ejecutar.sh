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

sesion=$compilacion/demo
mkdir -p "$(dirname "$captura")"
captura=$(cd "$(dirname "$captura")" && pwd)/$(basename "$captura")

bash tests/e2e/sesion-x.sh iniciar "$sesion"

export BRASOL_PROGRAMA=$programa
export BRASOL_E2E_SESION=$sesion
export BRASOL_E2E_SALIDA=$sesion/salida
export E2E_NOMBRE=demo
# shellcheck source-path=SCRIPTDIR/..
source tests/e2e/brasol.sh
e2e_preparar
# Whatever happens, end the program and then the display, both started here.
# shellcheck disable=SC2154
trap 'codigo=$?; e2e_terminar_programa; bash "$RAIZ/tests/e2e/sesion-x.sh" detener "$sesion"; exit $codigo' EXIT

e2e_abrir_brasol
echo "The window \"Brasol\" is open on display $DISPLAY."

# Pointer off the window, so that no hint shows in the picture.
xdotool mousemove 0 0
e2e_esperar_dibujo
# shellcheck disable=SC2153  # set by e2e_abrir_brasol
import -frame -window "$VENTANA" "$captura"
echo "Screenshot saved to $captura"

echo "Pressing Esc in the first entry field..."
e2e_teclas Escape
if ! e2e_esperar_fin; then
    echo "The program did not end within ${E2E_ESPERA}s after Esc." >&2
    exit 1
fi
echo "The program ended with exit code $CODIGO_SALIDA."
exit "$CODIGO_SALIDA"
