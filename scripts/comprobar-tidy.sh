#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's own
# sources (src/, not the generated picture files), in a build tree that has
# been built (its compile_commands.json, the generated headers and the
# header dependencies Ninja recorded). Every finding is an error.
#
#   bash scripts/comprobar-tidy.sh [BUILD_TREE]
#
# A source that passed is not checked again until it, one of the project's
# headers it includes, its compile command, .clang-tidy or clang-tidy
# changes: the passes are kept in BUILD_TREE/clang-tidy/.
# Without clang-tidy it says so and succeeds: the quick tier runs it when it
# is installed, and the install script's test packages include it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
raiz=$PWD

arbol=${1:-build}
if ! command -v clang-tidy >/dev/null; then
    echo "clang-tidy is not installed: its checks are left out"
    exit 0
fi
if [[ ! -f $arbol/compile_commands.json ]]; then
    echo "$arbol/compile_commands.json is missing: configure the tree first" >&2
    exit 2
fi
arbol=$(cd "$arbol" && pwd)
sellos=$arbol/clang-tidy
mkdir -p "$sellos"

# The precompiled headers are GCC's, which clang cannot read; without them
# each source includes what it uses.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
    "$arbol/compile_commands.json" >"$tmp/compile_commands.json"

# What a source's check depends on: clang-tidy, the checks, the compile
# command, and the source with the project's headers it includes (as Ninja
# recorded them when it compiled the object; none recorded, it is checked).
comun=$( (clang-tidy --version && cat .clang-tidy) | sha256sum | cut -d' ' -f1)
# Every object's recorded headers, one "OBJECT HEADER" a line.
ninja -C "$arbol" -t deps 2>/dev/null |
    awk '/^[^ ].*: #deps/ { objeto = $1; sub(/:$/, "", objeto); next } NF { print objeto, $1 }' >"$tmp/dependencias"
clave() {
    local fuente=$1 orden objeto
    orden=$(grep -F -- "-c $raiz/$fuente\"" "$tmp/compile_commands.json" || true)
    objeto=$(sed -nE 's/.* -o ([^ ]+) -c .*/\1/p' <<<"$orden")
    [[ -n $objeto ]] || return 0
    local dependencias
    dependencias=$(awk -v o="$objeto" '$1 == o && $2 !~ /^\/usr\// { print $2 }' "$tmp/dependencias")
    [[ -n $dependencias ]] || return 0
    { echo "$comun" && echo "$orden" && (cd "$arbol" && xargs cat <<<"$dependencias"); } | sha256sum | cut -d' ' -f1
}

pendientes=()
while IFS= read -r -d '' fuente; do
    c=$(clave "$fuente")
    [[ -n $c && -f $sellos/$c ]] && continue
    pendientes+=("$fuente" "${c:-ninguna}")
done < <(find src -name '*.cpp' -print0 | sort -z)
echo "clang-tidy: $((${#pendientes[@]} / 2)) sources to check"
((${#pendientes[@]} > 0)) || exit 0

# clang-tidy counts the warnings it saw in the headers it was told to leave
# alone; only the findings are printed.
revisar() {
    clang-tidy -p "$tmp" --quiet "$1" 2> >(grep -vE '^[0-9]+ warnings? generated\.$' >&2) || return 1
    [[ $2 == ninguna ]] || touch "$sellos/$2"
}
export -f revisar
export tmp sellos
# shellcheck disable=SC2016  # the inner shell expands its own arguments
printf '%s\0' "${pendientes[@]}" | xargs -0 -n 2 -P "$(nproc)" bash -c 'revisar "$1" "$2"' _
