#!/usr/bin/env bash
# Builds the Debian package of Brasol: installs what is missing, compiles the
# program alone (no tests, no benchmarks) in a Release tree of its own with
# Debian's hardening flags, and lets CPack make the .deb there.
#
#   bash scripts/hacer-paquete.sh [DIR]
#
# DIR is the build tree of the package, build/deb by default (under
# BRASOL_COMPILACION when that names another build tree). The package ends up
# as DIR/brasol_VERSION-REVISION_ARCH.deb; the script prints its path last.
#
# The package is reproducible: the same source gives the same .deb, bit for
# bit, on the same release, wherever the source and the tree are. Its times
# are SOURCE_DATE_EPOCH, by default the time of the last commit (or, outside
# a git clone, the date of the changelog's first entry); the compiler
# writes the paths of the source and of the tree as "." and "build"
# (tests/paquete/prueba-reproducible.sh checks it).
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

arbol=${1:-${BRASOL_COMPILACION:-build}/deb}

bash scripts/instalar-dependencias.sh compilar

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$RAIZ" log -1 --format=%ct 2>/dev/null ||
        date -d "$(sed -n 's/^ -- .*>  //p' paquete/changelog | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH
# Files made in the tree get the same modes under any umask.
umask 022
# ccache with a base_dir (CCACHE_BASEDIR) hands the compiler relative paths,
# and the debug information, over which the linker computes the program's
# build id, would then depend on where ccache found the object; without it
# every path is whole, and mapped below.
export CCACHE_BASEDIR=

# The flags a Debian package is built with, hardening included: fortified
# functions, stack protector, read-only relocations bound at start-up.
# dpkg-buildflags maps the current directory (the source) to "."; the tree
# is mapped as well, for a tree outside the source.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
mkdir -p "$arbol"
arbol_absoluto=$(cd "$arbol" && pwd -P)
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags+=" -ffile-prefix-map=$RAIZ=. -ffile-prefix-map=$arbol_absoluto=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)

generador=()
[[ -f $arbol/CMakeCache.txt ]] || generador=(-G Ninja)
cmake -S . -B "$arbol" "${generador[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$arbol"

# An old package of another version would be mistaken for the new one.
rm -f "$arbol"/brasol_*.deb
(cd "$arbol" && cpack -G DEB)

paquetes=("$arbol"/brasol_*.deb)
[[ -f ${paquetes[0]} ]] || { echo "CPack made no brasol_*.deb in $arbol" >&2; exit 1; }
echo "${paquetes[0]}"
