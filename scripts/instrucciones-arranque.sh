#!/usr/bin/env bash
# Counts the user-space instructions of a start of the program under
# valgrind's callgrind: from the exec until the process has ended, its main
# window closed through the close box as soon as it was mapped, at 100 %;
# and those of its main thread until the window is mapped.
# The same for the bare Qt window of bench/ventana_qt.cpp, and for any other
# build of the program given. valgrind counts the same on a busy machine.
#
#   bash scripts/instrucciones-arranque.sh [BUILD_TREE [OTHER_PROGRAM...]]
#
# BUILD_TREE is build/ by default; its bench_arranque and ventana_qt are built
# if missing. The callgrind files stay in BUILD_TREE/callgrind/ for
# callgrind_annotate.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

arbol=${1:-build}
shift || true
cmake --build "$arbol" --target bench_arranque ventana_qt >/dev/null
arbol=$(cd "$arbol" && pwd)
salida=$arbol/callgrind
mkdir -p "$salida"

# A private display: Xvfb picks a free number and writes it to the pipe.
numero=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numero" </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numero"' EXIT
for ((i = 0; i < 100; i++)); do
    [[ -s $numero ]] && break
    sleep 0.1
done
[[ -s $numero ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$numero")
export DISPLAY
unset QT_SCALE_FACTOR

# Two figures per program: every thread's instructions over the whole run,
# and the main thread's until it asks for its window to be mapped (what the
# user waits for; a thread of its own may work alongside).
suma() { awk 'FNR == 1 { visto = 0 } /^(summary|totals):/ && !visto { s += $2; visto = 1 } END { print s + 0 }' "$@"; }
printf '%-60s %15s %15s\n' program instructions 'main, to map'
for programa in "$arbol/ProyectoBrasol" "$arbol/bench/ventana_qt" "$@"; do
    programa=$(realpath "$programa")
    archivo=$salida/$(echo "$programa" | tr '/' '_').out
    rm -f "$archivo" "$archivo".*
    "$arbol/bench/bench_arranque" --una-vez \
        valgrind --tool=callgrind --separate-threads=yes --dump-before=xcb_map_window \
        --callgrind-out-file="$archivo" "$programa" >/dev/null
    # $archivo-NN: thread NN from the map to the end; $archivo.1-01: the
    # main thread until the map.
    printf '%-60s %15s %15s\n' "$programa" "$(suma "$archivo"-* "$archivo".1-*)" "$(suma "$archivo".1-01)"
done
