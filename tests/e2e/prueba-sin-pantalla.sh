#!/usr/bin/env bash
# Started with no display to connect to, the program ends with exit code 1
# and one line on standard error that says it needs a graphical display: no
# abort, no core dump, none of Qt's own lines. Needs no X session.
set -euo pipefail
[[ -x ${BRASOL_PROGRAMA:-} ]] || { echo "no program at '${BRASOL_PROGRAMA:-}'" >&2; exit 1; }

fallo() {
    echo "[prueba-sin-pantalla] FAILED: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
codigo=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" LC_ALL=C.UTF-8 \
    timeout 30 "$BRASOL_PROGRAMA" </dev/null >"$tmp/salida" 2>"$tmp/errores" || codigo=$?

((codigo == 1)) || { cat "$tmp/errores" >&2; fallo "the exit code is $codigo, not 1"; }
[[ ! -s $tmp/salida ]] || fallo "the program wrote to standard output: $(cat "$tmp/salida")"
lineas=$(wc -l <"$tmp/errores")
((lineas == 1)) || { cat "$tmp/errores" >&2; fallo "standard error holds $lineas lines, not one"; }
grep -q "needs a graphical display" "$tmp/errores" || fallo "the message does not say why: $(cat "$tmp/errores")"
echo "[prueba-sin-pantalla] exit code 1, and: $(cat "$tmp/errores")"
