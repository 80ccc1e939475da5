#!/usr/bin/env bash
# The Debian package is reproducible: the same source gives the same .deb,
# bit for bit, wherever it is built. The package is built twice with
# scripts/hacer-paquete.sh: in the tree TREE of this source, and from a copy
# of the source's files at another path, under WORK. A path of either build
# inside the package, a time of the build or an order taken from the file
# system makes the two differ; the test then says which member of the
# package, and which files in it, differ.
#
#   prueba-reproducible.sh TREE WORK
set -euo pipefail

AQUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RAIZ=$(cd "$AQUI/../.." && pwd)
arbol=$1
trabajo=$2
mkdir -p "$trabajo"
trabajo=$(cd "$trabajo" && pwd)

fallo() {
    echo "[reproducible] FAILED: $*" >&2
    exit 1
}

# Both builds get the same time, the one that scripts/hacer-paquete.sh
# takes in this source (the copy has no history of its own).
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$RAIZ" log -1 --format=%ct 2>/dev/null ||
        date -d "$(sed -n 's/^ -- .*>  //p' "$RAIZ/paquete/changelog" | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH

# The copy: the files that git knows in this source, as they are now
# (changes not committed included), or every file but the build trees
# outside a git clone. Its path is longer than this source's and always the
# same, so that ccache serves a later run.
copia=$trabajo/otra-ruta/de-compilacion/brasol
rm -rf "$trabajo/otra-ruta"
mkdir -p "$copia"
if git -C "$RAIZ" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$RAIZ" && git ls-files -z --cached --others --exclude-standard) |
        tar -C "$RAIZ" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$copia" -xf -
else
    tar -C "$RAIZ" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copia" -xf -
fi

echo "---- the package in $arbol"
primero=$(bash "$RAIZ/scripts/hacer-paquete.sh" "$arbol" </dev/null | tail -n 1)
[[ -f $primero ]] || fallo "scripts/hacer-paquete.sh made no package in $arbol"
# scripts/hacer-paquete.sh has ccache keep the paths whole (no base_dir),
# so the copy's objects come from the cache only when they were compiled at
# the copy's own path, by an earlier run: never from the other build.
echo "---- the package of the copy at $copia"
segundo=$(cd "$copia" && bash scripts/hacer-paquete.sh </dev/null | tail -n 1)
segundo=$copia/$segundo
[[ -f $segundo ]] || fallo "scripts/hacer-paquete.sh made no package in the copy"

sha256sum "$primero" "$segundo"

# No path of either build is in the files of either package.
mkdir -p "$trabajo/contenido"
rm -rf "$trabajo/contenido"/{1,2}
dpkg-deb -x "$primero" "$trabajo/contenido/1"
dpkg-deb -x "$segundo" "$trabajo/contenido/2"
rutas=0
for ruta in "$RAIZ" "$copia" "$(cd "$arbol" && pwd -P)"; do
    if grep -rlaF -- "$ruta" "$trabajo/contenido" >&2; then
        echo "the files above hold the build path $ruta" >&2
        rutas=1
    fi
done

if cmp -s "$primero" "$segundo"; then
    ((rutas == 0)) || fallo "the packages are the same, but hold a build path"
    echo "---- the two packages are the same, bit for bit ($(basename "$primero"))"
    exit 0
fi

# Which member of the package, and which files in it, differ.
echo "---- the two packages differ:" >&2
for n in 1 2; do
    rm -rf "$trabajo/ar$n"
    mkdir -p "$trabajo/ar$n"
done
(cd "$trabajo/ar1" && ar x "$primero")
(cd "$trabajo/ar2" && ar x "$segundo")
diff <(ar tv "$primero") <(ar tv "$segundo") >&2 || echo "(the members' headers above differ)" >&2
for miembro in $(ar t "$primero"); do
    cmp -s "$trabajo/ar1/$miembro" "$trabajo/ar2/$miembro" && continue
    echo "member $miembro differs" >&2
    [[ $miembro == *.tar* ]] || continue
    diff <(tar -tvf "$trabajo/ar1/$miembro" --full-time) <(tar -tvf "$trabajo/ar2/$miembro" --full-time) >&2 ||
        echo "(its listings above differ: names, order, modes, owners or times)" >&2
    for n in 1 2; do
        mkdir -p "$trabajo/ar$n/${miembro%%.*}"
        tar -C "$trabajo/ar$n/${miembro%%.*}" -xf "$trabajo/ar$n/$miembro"
    done
    diff -rq "$trabajo/ar1/${miembro%%.*}" "$trabajo/ar2/${miembro%%.*}" >&2 || true
done
fallo "the same source built twice gives two different packages"
