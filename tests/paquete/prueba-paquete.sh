#!/usr/bin/env bash
# The Debian package: made by scripts/hacer-paquete.sh in the tree TREE, it
# holds the program and every file a desktop and Debian expect, declares
# what the program needs beyond its libraries, passes lintian without an
# error or a warning, and its program, unpacked with dpkg-deb -x into WORK
# (never installed), opens its window on a private X display and ends with
# code 0 on Esc.
#
#   prueba-paquete.sh TREE WORK
set -euo pipefail

AQUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RAIZ=$(cd "$AQUI/../.." && pwd)
arbol=$1
trabajo=$2
mkdir -p "$trabajo"
trabajo=$(cd "$trabajo" && pwd)

fallo() {
    echo "[paquete] FAILED: $*" >&2
    exit 1
}

paquete=$(bash "$RAIZ/scripts/hacer-paquete.sh" "$arbol" </dev/null | tail -n 1)
[[ -f $paquete ]] || fallo "scripts/hacer-paquete.sh made no package"
echo "---- dpkg-deb -I $(basename "$paquete")"
dpkg-deb -I "$paquete"

# ---- The files ----
archivos=$(dpkg-deb -c "$paquete" | awk '{ print $6 }')
esperados=(
    ./usr/bin/ProyectoBrasol
    ./usr/share/applications/es.voltaria.Brasol.desktop
    ./usr/share/metainfo/es.voltaria.Brasol.metainfo.xml
    ./usr/share/man/man1/ProyectoBrasol.1.gz
    ./usr/share/doc/brasol/copyright
    ./usr/share/doc/brasol/changelog.Debian.gz
)
for lado in 16 22 24 32 48 64 128 256; do
    esperados+=("./usr/share/icons/hicolor/${lado}x$lado/apps/es.voltaria.Brasol.png")
done
for archivo in "${esperados[@]}"; do
    grep -qxF "$archivo" <<<"$archivos" || fallo "$archivo is not in the package"
done
echo "---- all ${#esperados[@]} expected files are in the package"

# ---- Its version ----
# The release package is built on Debian 12; one built on another release
# names that release in its version: 1.0.0-1~deb13u1, and on testing, which
# has no number, its code name (1.0.0-1~forky1).
version=$(dpkg-deb -f "$paquete" Version)
sistema=$(
    # shellcheck disable=SC1091
    . /etc/os-release && echo "$ID:${VERSION_ID:-}:${VERSION_CODENAME:-}"
)
case $sistema in
debian:12:*) [[ $version != *~* ]] || fallo "a package built on Debian 12 has the version $version" ;;
debian:[0-9]*) [[ $version == *"~deb$(cut -d: -f2 <<<"$sistema")u1" ]] ||
    fallo "a package built on $sistema has the version $version" ;;
debian::?*) [[ $version == *"~${sistema##*:}1" ]] || fallo "a package built on $sistema has the version $version" ;;
*) echo "(the version $version is not checked on $sistema)" ;;
esac

# ---- What it depends on ----
# The libraries come from dpkg-shlibdeps (Qt Widgets and libjpeg stand for
# them; Debian 13 names Qt's libraries with the suffix t64); the rest is
# declared by hand because no tool can see it.
depende=$(dpkg-deb -f "$paquete" Depends)
for p in fonts-liberation2 fonts-comic-neue qt6-qpa-plugins 'libqt6widgets6(t64)?' libjpeg62-turbo; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depende" || fallo "Depends does not name $p: $depende"
done
# Qt's translations only put Qt's own texts in the user's language, and the
# bitmap face has a face that stands in for it: the program runs without
# them, so they are recommended, not required (fonts-wine is not in every
# Debian release).
recomienda=$(dpkg-deb -f "$paquete" Recommends)
for p in fonts-wine qt6-translations-l10n; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$recomienda" || fallo "Recommends does not name $p: $recomienda"
    ! grep -Eq "(^|, )$p( |,|$)" <<<"$depende" || fallo "Depends still names $p: $depende"
done
! grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$depende, $recomienda" ||
    fallo "the package asks for qt6-wayland: $depende; $recomienda"

# ---- lintian ----
echo "---- lintian"
lintian --display-info --fail-on error,warning "$paquete" || fallo "lintian reports errors or warnings"

# ---- Unpacked, never installed ----
raiz=$trabajo/raiz
rm -rf "$raiz"
dpkg-deb -x "$paquete" "$raiz"

# The AppStream file, pedantically: nothing but the capital letter of the id,
# from AppStream 1.0 the missing homepage (made information by
# data/validar-metainfo.sh, which says why), and from AppStream before 1.0
# (Debian 12 has 0.16) the <developer> tag that replaced <developer_name> in
# 1.0.
echo "---- appstreamcli validate --pedantic"
metainfo=$raiz/usr/share/metainfo/es.voltaria.Brasol.metainfo.xml
codigo=0
avisos=$(bash "$RAIZ/data/validar-metainfo.sh" --pedantic "$metainfo" 2>&1) || codigo=$?
echo "$avisos"
if grep -E '^[EWIP]: ' <<<"$avisos" |
    grep -Ev 'cid-contains-uppercase-letter|^I: .*: url-homepage-missing$|unknown-tag developer$' >&2; then
    fallo "the AppStream file has the issues above"
fi
((codigo == 0)) || fallo "appstreamcli validate ended with code $codigo"

primera=$(gzip -dc "$raiz/usr/share/doc/brasol/changelog.Debian.gz" | head -n 1)
[[ $primera == "brasol ($version) "* ]] || fallo "the changelog starts '$primera', not with version $version"

for lado in 16 22 24 32 48 64 128 256; do
    icono=$raiz/usr/share/icons/hicolor/${lado}x$lado/apps/es.voltaria.Brasol.png
    [[ $(file -b "$icono") == "PNG image data, $lado x $lado,"* ]] || fallo "$icono: $(file -b "$icono")"
done

# ---- The packaged program on a private X display ----
# The window carries every size of its icon, for the title bar and the task
# switcher; Esc in the first entry field ends the program with code 0.
/usr/bin/python3 -B "$RAIZ/tests/e2e/demostracion.py" "$raiz/usr/bin/ProyectoBrasol" \
    "$trabajo/salida" --captura "$trabajo/salida/ventana.png" --iconos 16,32 ||
    fallo "the packaged program did not open and close as it must"
