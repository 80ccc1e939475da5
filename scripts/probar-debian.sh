#!/usr/bin/env bash
# The Debian 13 and the Debian testing stages of continuous integration,
# run on a Debian 12 machine as root; by hand as well:
#
#   bash scripts/probar-debian.sh 13         # Debian 13 (trixie)
#   bash scripts/probar-debian.sh testing    # Debian testing (forky today)
#
# 1. The Debian 12 package, in build/deb (scripts/hacer-paquete.sh, which
#    rebuilds only what changed since the test command made it).
# 2. A fresh root of the release, made by mmdebstrap from the Debian mirror
#    that this machine's apt uses (suites trixie and trixie-security, or
#    testing), with apt and git and nothing else. The committed HEAD of this
#    repository is cloned into it, and there `bash scripts/probar.sh --e2e`
#    does what the README says a new user does: installs what is missing,
#    checks the format, builds, and runs the unit, window and end-to-end
#    tests (with the release's Orca) and the replay of the fuzz corpus. Then
#    the package test (ctest -L paquete) builds the release's own package
#    there and checks it with that release's lintian and AppStream.
# 3. A second fresh, minimal root of the release, where apt installs the
#    Debian 12 package; the program is started on Xvfb there, and its window
#    must be mapped.
#
# Everything runs in a mount and PID namespace of its own (unshare), whose
# mounts the machine never sees: when the script ends, however it ends (even
# killed, through unshare's parent-death signal), the kernel undoes every
# mount it made and ends every process it started.
#
# Everything is kept in ${XDG_CACHE_HOME:-~/.cache}/brasol/debian13 or
# .../brasol/testing (BRASOL_CACHE names another folder than
# ~/.cache/brasol): the release's downloaded packages, shared by its two
# roots and by later runs, and the ccache of its compilers; a run with empty
# caches only takes longer. The roots are made in its folder raices/ and
# removed at the end, or at the start of the next run if this one was
# killed. One run at a time uses the folder. Downloads are retried.
# Testing's Release files carry a Valid-Until date that a snapshot of the
# archive may have passed; apt is told not to check it there.
# Prints each stage's time.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

if [[ ${1:-} != --dentro ]]; then
    case ${1:-} in
    13) carpeta=debian13 ;;
    testing) carpeta=testing ;;
    *)
        echo "usage: $0 13|testing" >&2
        exit 2
        ;;
    esac
    version=$1
    if ((EUID != 0)); then
        echo "$0 makes Debian roots with mounts in them: run it as root" >&2
        exit 1
    fi
    sistema=$(
        # shellcheck disable=SC1091
        . /etc/os-release && echo "$ID:${VERSION_ID:-}"
    )
    if [[ $sistema != debian:12 ]]; then
        echo "$0 runs on Debian 12, which builds the release package; this is $sistema" >&2
        exit 1
    fi
    bash scripts/instalar-dependencias.sh raices

    casa=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
    cache=${BRASOL_CACHE:-${XDG_CACHE_HOME:-$casa/.cache}/brasol}/$carpeta
    mkdir -p "$cache/debs/partial" "$cache/ccache"
    # One run at a time uses the cache: apt locks it from inside each root.
    exec 9>"$cache/uso"
    if ! flock -n 9; then
        echo "Another run of $0 is using $cache: waiting for it"
        flock 9
    fi
    # Roots left by a run that was killed: its namespace ended with it, and
    # its mounts were never seen here, so removing them touches nothing else.
    mkdir -p "$cache/raices"
    for viejo in "$cache/raices"/*/; do
        [[ -d $viejo ]] && rm -rf --one-file-system "$viejo"
    done
    trabajo=$(mktemp -d "$cache/raices/XXXXXX")
    # apt downloads as the user _apt, who must reach the roots' lists.
    chmod 755 "$trabajo"

    # The namespace's first process is the --dentro part of this script.
    # unshare gets SIGKILL if this process ends, even killed (setpriv's
    # parent-death signal), and --kill-child passes it on to the namespace,
    # whose every process then ends.
    hijo=
    # shellcheck disable=SC2317,SC2329 # called by the trap on EXIT below
    terminar() {
        # unshare blocks SIGTERM and SIGINT while it waits for the namespace.
        [[ -z $hijo ]] || kill -KILL "$hijo" 2>/dev/null || true
        [[ -z $hijo ]] || wait "$hijo" 2>/dev/null || true
        rm -rf --one-file-system "$trabajo"
    }
    trap terminar EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    setpriv --pdeathsig KILL \
        unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
        bash "$0" --dentro "$version" "$trabajo" "$cache" </dev/null &
    hijo=$!
    codigo=0
    wait "$hijo" || codigo=$?
    hijo=
    exit "$codigo"
fi

# ---- Inside the namespace (process 1 of its PID namespace) ----
version=$2
trabajo=$3
cache=$4
export BRASOL_DEBS=$cache/debs

# Process 1 of a PID namespace gets only the signals it has a handler for.
trap 'exit 130' INT
trap 'exit 143' TERM

inicio=$SECONDS
resumen=()
# Notes the time of a stage in the summary printed at the end.
anotar() {
    resumen+=("$1: $((SECONDS - inicio)) s")
    echo "=== $1: $((SECONDS - inicio)) s"
    inicio=$SECONDS
}
# A stage that cannot go on ends the run; a failed test is noted, and the
# run goes on to the next stage.
fallos=()
fallo() {
    echo "[$sistema] FAILED: $*" >&2
    printf '%s\n' "${resumen[@]}"
    exit 1
}
fallido() {
    echo "[$sistema] FAILED: $*" >&2
    fallos+=("$*")
}

# The mirrors that this machine's apt uses for Debian 12 serve the other
# releases too.
codigo_12=bookworm
espejo=$(apt-cache policy | awk -v s="$codigo_12/main" '$3 == s && $2 ~ /^https?:/ { print $2; exit }')
seguridad=$(apt-cache policy | awk -v s="$codigo_12-security/main" '$3 == s && $2 ~ /^https?:/ { print $2; exit }')
espejo=${espejo:-http://deb.debian.org/debian}
seguridad=${seguridad:-http://deb.debian.org/debian-security}
# The suite, its sources, and what apt is told for it (mmdebstrap also
# writes these options into the root, for the apt run inside).
case $version in
13)
    sistema="Debian 13"
    suite=trixie
    fuentes=("deb $espejo trixie main" "deb $seguridad trixie-security main")
    opciones_apt=()
    ;;
testing)
    sistema="Debian testing"
    suite=testing
    fuentes=("deb $espejo testing main")
    opciones_apt=(--aptopt='Acquire::Check-Valid-Until "false"')
    ;;
esac
echo "$sistema from ${fuentes[*]}; packages kept in $BRASOL_DEBS"

# A fresh root of the release in $1 with apt, the packages named after it, and the
# machine id that every installed system has. The package cache is mounted
# in while mmdebstrap works, and kept. dpkg writes without syncing every file
# (force-unsafe-io), here and in every later install: the roots are thrown
# away at the end.
hacer_raiz() {
    local raiz=$1 incluir=${2:-}
    mkdir -p "$raiz"
    # mmdebstrap's hooks are shell commands that get the root as $1.
    # shellcheck disable=SC2016
    mmdebstrap --mode=root --variant=apt ${incluir:+--include="$incluir"} \
        --aptopt='Acquire::Retries "5"' "${opciones_apt[@]}" --dpkgopt=force-unsafe-io \
        --skip=essential/unlink --skip=cleanup/apt \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives" && mount --bind "$BRASOL_DEBS" "$1/var/cache/apt/archives"' \
        --customize-hook='umount "$1/var/cache/apt/archives"' \
        "$suite" "$raiz" "${fuentes[@]}" || return 1
    tr -d - </proc/sys/kernel/random/uuid >"$raiz/etc/machine-id"
}

# What a running system has, mounted into the root $1: its own /proc (of
# this PID namespace), /sys, /dev with a shared memory of its own, and the
# package cache.
montar() {
    local raiz=$1
    mount -t proc proc "$raiz/proc"
    mount --rbind /sys "$raiz/sys"
    mount --rbind /dev "$raiz/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$raiz/dev/shm"
    mount --bind "$BRASOL_DEBS" "$raiz/var/cache/apt/archives"
}

# Runs a command in the root $1 as root, with a clean environment.
en_raiz() {
    local raiz=$1
    shift
    chroot "$raiz" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb ${CI:+CI="$CI"} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} \
        "$@" </dev/null
}

# ---- 1. The Debian 12 package ----
paquete=$(bash scripts/hacer-paquete.sh </dev/null | tail -n 1) || fallo "scripts/hacer-paquete.sh failed"
[[ -f $paquete && $(dpkg-deb -f "$paquete" Version) != *~* ]] || fallo "no Debian 12 package: $paquete"
anotar "Debian 12 package"

# ---- 2. The README's commands in a fresh root of the release ----
raiz=$trabajo/pruebas
hacer_raiz "$raiz" git || fallo "mmdebstrap could not make the $sistema root"
anotar "$sistema root"

commit=$(git rev-parse HEAD)
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "(changes not committed are not tested: the clone is of $commit)"
git clone -q --no-checkout "$RAIZ" "$raiz/srv/brasol"
git -C "$raiz/srv/brasol" checkout -q --detach "$commit"
montar "$raiz"
# The compilers' cache, kept between runs; the clone's path never changes.
mkdir -p "$raiz/var/cache/ccache"
mount --bind "$cache/ccache" "$raiz/var/cache/ccache"
[[ -f $cache/ccache/ccache.conf ]] || echo "max_size = 4G" >"$cache/ccache/ccache.conf"
codigo=0
en_raiz "$raiz" CCACHE_DIR=/var/cache/ccache bash -c 'cd /srv/brasol && bash scripts/probar.sh --e2e' || codigo=$?
anotar "$sistema: scripts/probar.sh --e2e"
paquete_propio=0
en_raiz "$raiz" CCACHE_DIR=/var/cache/ccache \
    ctest --test-dir /srv/brasol/build -L paquete --output-on-failure --no-tests=error || paquete_propio=$?
anotar "$sistema: the package test"
en_raiz "$raiz" CCACHE_DIR=/var/cache/ccache ccache --show-stats | sed -n '/^Cacheable/,/^ *Misses/p' || true
# Packages that are no longer in the archive leave the cache.
en_raiz "$raiz" apt-get autoclean -q >/dev/null || true
((codigo == 0)) || fallido "scripts/probar.sh --e2e failed on $sistema (code $codigo)"
((paquete_propio == 0)) || fallido "the package test failed on $sistema"

# ---- 3. The Debian 12 package on a fresh root of the release ----
raiz=$trabajo/paquete
hacer_raiz "$raiz" || fallo "mmdebstrap could not make the second $sistema root"
montar "$raiz"
cp "$paquete" "$raiz/tmp/"
# What the package depends on, without what it recommends: that is enough
# for the program to start.
en_raiz "$raiz" apt-get install -y -q --no-install-recommends "/tmp/$(basename "$paquete")" xvfb xdotool ||
    fallo "apt could not install $(basename "$paquete") on $sistema"
anotar "$sistema root with the Debian 12 package"

# The program on a private X display: its main window, "Brasol", must be
# mapped (xdotool's --onlyvisible) within a minute.
cat >"$raiz/tmp/arrancar.sh" <<'FIN'
set -eu
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>/tmp/pantalla >/tmp/xvfb.log 2>&1 &
n=0
until [ -s /tmp/pantalla ]; do
    n=$((n + 1))
    [ "$n" -le 300 ] || { echo "Xvfb gave no display"; cat /tmp/xvfb.log; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat /tmp/pantalla)"
ProyectoBrasol >/tmp/programa.log 2>&1 &
programa=$!
if ! ventana=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brasol$'); then
    echo "the window Brasol was not mapped within 60 s; the program said:"
    cat /tmp/programa.log
    exit 1
fi
echo "window $ventana mapped: $(xdotool getwindowname "$ventana")"
kill "$programa"
FIN
en_raiz "$raiz" sh /tmp/arrancar.sh || fallido "the Debian 12 package's program did not show its window on $sistema"
anotar "$sistema: the Debian 12 package's window"

echo "=== $sistema stage"
printf '%s\n' "${resumen[@]}"
if ((${#fallos[@]})); then
    printf 'FAILED: %s\n' "${fallos[@]}" >&2
    exit 1
fi
