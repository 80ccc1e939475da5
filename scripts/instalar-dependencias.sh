#!/usr/bin/env bash
# Installs with apt-get the Debian packages that are missing, on Debian 12,
# 13 or testing (unstable too: it is the same system with newer packages);
# the names are the same on all three.
#
#   bash scripts/instalar-dependencias.sh [compilar|ejecutar|pruebas|todo|raices]
#
#   compilar  what building the program, the tests, the benchmarks and the
#             Debian package needs, and ccache, which every build tree uses
#             when it is there
#   ejecutar  what the program itself needs at run time, the Depends and
#             Recommends of its package: the fonts that the windows ask for,
#             Qt's platform plugins and Qt's translations. fonts-wine, the
#             bitmap face of the captions, is installed where the release's
#             archive has it; testing has had none since its source left
#             (the program then draws the captions in its fallback face)
#   pruebas   what the tests and the demonstration need on top: a virtual X
#             display, a window manager, xdotool, ImageMagick, a D-Bus
#             session bus, tesseract to read a text back from the screen,
#             the accessibility bus and python3-gi to read the windows as a
#             screen reader does, the Orca screen reader with
#             speech-dispatcher and xset to hear them as a person does,
#             pytest and python-xlib for the end-to-end tests, a headless
#             Wayland compositor with XWayland and Qt's Wayland plugin (never
#             a run-time need: the program asks for X11), a dark style, Qt's
#             GTK platform theme (the start-up is tried under it),
#             clang-tidy, the checkers of the package and its files, and for
#             the robustness stages clang with libFuzzer's runtime, and
#             valgrind
#   todo      all three (the default)
#   raices    what scripts/probar-debian.sh needs on top to make the roots
#             of the other releases: mmdebstrap, and gpg and the archive
#             keys for its check of the archives
#
# Prints nothing and leaves apt alone when everything is already installed
# (or all that is missing is a package that the archive does not have).
# Installing needs root: the script uses sudo when it is not run as root.
# On another system it installs nothing: if something is missing it says
# what in one line and ends with code 1.
set -euo pipefail

COMPILAR=(
    build-essential cmake ninja-build g++ pkg-config
    qt6-base-dev libjpeg62-turbo-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
    clang-format shellcheck dpkg-dev file ccache
)
EJECUTAR=(
    fonts-wine fonts-liberation2 fonts-comic-neue qt6-qpa-plugins qt6-translations-l10n
)
PRUEBAS=(
    xvfb xauth xdotool openbox imagemagick x11-utils dbus-x11
    fonts-dejavu-core
    desktop-file-utils appstream locales
    tesseract-ocr
    dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pytest python3-xlib
    orca speech-dispatcher x11-xserver-utils
    weston xwayland qt6-wayland adwaita-qt6 qt6-gtk-platformtheme
    lintian man-db
    clang clang-tidy libclang-rt-dev valgrind
)
RAICES=(mmdebstrap gpg debian-archive-keyring)
# Installed when the release's archive has them; the program works without.
SI_HAY=(fonts-wine)

case ${1:-todo} in
compilar) paquetes=("${COMPILAR[@]}") ;;
ejecutar) paquetes=("${EJECUTAR[@]}") ;;
pruebas) paquetes=("${PRUEBAS[@]}") ;;
todo) paquetes=("${COMPILAR[@]}" "${EJECUTAR[@]}" "${PRUEBAS[@]}") ;;
raices) paquetes=("${RAICES[@]}") ;;
*)
    echo "usage: $0 [compilar|ejecutar|pruebas|todo|raices]" >&2
    exit 2
    ;;
esac

# True if the package $1 is one of SI_HAY.
si_hay() {
    local p
    for p in "${SI_HAY[@]}"; do [[ $p == "$1" ]] && return 0; done
    return 1
}
# True if apt's package lists, as they are now, have a version of $1.
en_el_archivo() {
    local candidato
    candidato=$(apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
    [[ -n $candidato && $candidato != "(none)" ]]
}

faltan=()
opcionales=()
for p in "${paquetes[@]}"; do
    estado=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ $estado == installed ]] && continue
    if si_hay "$p"; then
        opcionales+=("$p")
    else
        faltan+=("$p")
    fi
done
# A package that the archive may lack is not worth a new download of the
# lists on every run: when nothing else is missing, the lists at hand decide.
if ((${#faltan[@]} == 0)); then
    hay=()
    for p in "${opcionales[@]}"; do
        en_el_archivo "$p" && hay+=("$p")
    done
    opcionales=("${hay[@]}")
fi
((${#faltan[@]} + ${#opcionales[@]} == 0)) && exit 0

# The names above are those of Debian 12, 13 and testing; elsewhere they may
# not exist, so nothing is installed there.
# Prints the variable $1 of the system's os-release file.
os_release() {
    (
        # shellcheck disable=SC1091
        . /etc/os-release 2>/dev/null || . /usr/lib/os-release 2>/dev/null || true
        echo "${!1:-}"
    )
}
# Testing and unstable have a code name (forky, ...) and no version number
# until the release.
id=$(os_release ID)
version=$(os_release VERSION_ID)
nombre=$(os_release VERSION_CODENAME)
if [[ $id == debian && -z $version && -n $nombre ]]; then
    version=testing
fi
case $id:$version in
debian:12 | debian:13 | debian:testing) ;;
*)
    sistema=$(os_release PRETTY_NAME)
    echo "This script installs on Debian 12, 13 or testing, not on ${sistema:-this system};" \
        "missing (Debian's names): ${faltan[*]}${opcionales[*]:+ ${opcionales[*]}}" >&2
    exit 1
    ;;
esac

if ((EUID == 0)); then
    como=()
elif command -v sudo >/dev/null 2>&1; then
    como=(sudo)
else
    echo "These packages are missing: ${faltan[*]}${opcionales[*]:+ ${opcionales[*]}}" >&2
    echo "Installing them needs root: run this script as root, or install sudo." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
instalar=("${faltan[@]}")
for p in "${opcionales[@]}"; do
    if en_el_archivo "$p"; then
        instalar+=("$p")
    else
        echo "($p is not in this release's archive: it is left out)"
    fi
done
((${#instalar[@]})) || exit 0
echo "Installing: ${instalar[*]}"
"${como[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${instalar[@]}"
