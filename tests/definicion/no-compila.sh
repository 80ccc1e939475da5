#!/usr/bin/env bash
# Each mistake of definicion_mal.cpp fails to compile with its own message:
#
#   no-compila.sh COMPILER OPTIONS_FILE definicion_mal.cpp
#
# The cases are parsed at the same time, each with -fsyntax-only and
# -DCASO=N; the run fails if one compiles or fails for another reason.
set -uo pipefail

if (($# != 3)); then
    echo "usage: $0 COMPILER OPTIONS_FILE SOURCE" >&2
    exit 2
fi
compilador=$1 opciones=$2 fuente=$3

# What each case's compiler output must say.
esperado=(
    [1]='has no Fabrica<C>'
    [2]='takes no Picture'
    [3]='raises no OnKeyPress'
    [4]='Etiqueta2'
    [5]='GrupoZ'
    [6]='container must be a TGroupBox or TPanel'
    [7]='Campo9'
    [8]='FocusControl must be a TEdit'
    [9]='informacionz_ico'
    [10]='raises no OnClick'
    [11]='takes no Checked'
    [12]='container must come before it'
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pids=()
for caso in "${!esperado[@]}"; do
    "$compilador" "@$opciones" -DCASO="$caso" -fsyntax-only "$fuente" >"$tmp/$caso.txt" 2>&1 &
    pids[caso]=$!
done

fallo=0
for caso in "${!esperado[@]}"; do
    if wait "${pids[caso]}"; then
        echo "case $caso compiled, but it must not" >&2
        fallo=1
    elif ! grep -qE -- "${esperado[caso]}" "$tmp/$caso.txt"; then
        echo "case $caso failed without saying '${esperado[caso]}':" >&2
        cat "$tmp/$caso.txt" >&2
        fallo=1
    else
        echo "case $caso fails as it must: $(grep -m1 -oE -- "${esperado[caso]}" "$tmp/$caso.txt")"
    fi
done
exit "$fallo"
