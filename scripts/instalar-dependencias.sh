#!/usr/bin/env bash
# Installs with apt-get the Debian 12 packages that are missing.
#
#   bash scripts/instalar-dependencias.sh [compilar|pruebas|todo]
#
#   compilar  what building the program, the tests and the benchmarks needs
#   pruebas   what the end-to-end tests and the demonstration need on top:
#             a virtual X display, a window manager, xdotool, ImageMagick,
#             a D-Bus session bus, the fonts that the windows ask for, and
#             tesseract and xclip to read texts back from the screen; and for
#             the robustness stages clang with libFuzzer's runtime, and valgrind
#   todo      both (the default)
#
# Prints nothing and leaves apt alone when everything is already installed.
# Installing needs root: the script uses sudo when it is not run as root.
set -euo pipefail

COMPILAR=(
    build-essential cmake ninja-build g++ pkg-config
    qt6-base-dev libjpeg62-turbo-dev
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
    clang-format
)
PRUEBAS=(
    xvfb xauth xdotool openbox imagemagick x11-utils dbus-x11
    fonts-wine fonts-comic-neue fonts-dejavu-core
    desktop-file-utils appstream locales
    tesseract-ocr xclip
    clang libclang-rt-14-dev valgrind
)

case ${1:-todo} in
compilar) paquetes=("${COMPILAR[@]}") ;;
pruebas) paquetes=("${PRUEBAS[@]}") ;;
todo) paquetes=("${COMPILAR[@]}" "${PRUEBAS[@]}") ;;
*)
    echo "usage: $0 [compilar|pruebas|todo]" >&2
    exit 2
    ;;
esac

faltan=()
for p in "${paquetes[@]}"; do
    estado=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ $estado == installed ]] || faltan+=("$p")
done
((${#faltan[@]} == 0)) && exit 0

if ((EUID == 0)); then
    como=()
elif command -v sudo >/dev/null 2>&1; then
    como=(sudo)
else
    echo "These packages are missing: ${faltan[*]}" >&2
    echo "Installing them needs root: run this script as root, or install sudo." >&2
    exit 1
fi

echo "Installing: ${faltan[*]}"
export DEBIAN_FRONTEND=noninteractive
"${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${como[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${faltan[@]}"
