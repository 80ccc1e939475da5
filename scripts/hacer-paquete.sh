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
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

arbol=${1:-${BRASOL_COMPILACION:-build}/deb}

bash scripts/instalar-dependencias.sh compilar

# The flags a Debian package is built with, hardening included: fortified
# functions, stack protector, read-only relocations bound at start-up.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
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
