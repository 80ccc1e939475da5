#!/usr/bin/env bash
# Installs with apt-get the Debian packages that are missing, on Debian 12
# or 13 (the names are the same on both).
#
#   bash scripts/instalar-dependencias.sh [compilar|ejecutar|pruebas|todo|debian13]
#
#   compilar  what building the program, the tests, the benchmarks and the
#             Debian package needs, and ccache, which every build tree uses
#             when it is there
#   ejecutar  what the program itself needs at run time, the Depends and
#             Recommends of its package: the fonts that the windows ask for
#             (without them the captions clip), Qt's platform plugins and
#             Qt's translations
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
#   debian13  what scripts/probar-debian13.sh needs on top: mmdebstrap, and
#             gpg for its check of the archive keys
#
# Prints nothing and leaves apt alone when everything is already installed.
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
DEBIAN13=(mmdebstrap gpg debian-archive-keyring)

case ${1:-todo} in
compilar) paquetes=("${COMPILAR[@]}") ;;
ejecutar) paquetes=("${EJECUTAR[@]}") ;;
pruebas) paquetes=("${PRUEBAS[@]}") ;;
todo) paquetes=("${COMPILAR[@]}" "${EJECUTAR[@]}" "${PRUEBAS[@]}") ;;
debian13) paquetes=("${DEBIAN13[@]}") ;;
*)
    echo "usage: $0 [compilar|ejecutar|pruebas|todo|debian13]" >&2
    exit 2
    ;;
esac

faltan=()
for p in "${paquetes[@]}"; do
    estado=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ $estado == installed ]] || faltan+=("$p")
done
((${#faltan[@]} == 0)) && exit 0

# The names above are those of Debian 12 and 13; elsewhere they may not
# exist, so nothing is installed there.
# Prints the variable $1 of the system's os-release file.
os_release() {
    (
        # shellcheck disable=SC1091
        . /etc/os-release 2>/dev/null || . /usr/lib/os-release 2>/dev/null || true
        echo "${!1:-}"
    )
}
case $(os_release ID):$(os_release VERSION_ID) in
debian:12 | debian:13) ;;
*)
    sistema=$(os_release PRETTY_NAME)
    echo "This script installs on Debian 12 or 13, not on ${sistema:-this system};" \
        "missing (Debian's names): ${faltan[*]}" >&2
    exit 1
    ;;
esac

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
