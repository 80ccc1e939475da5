# shellcheck shell=bash
# Sourced by the session script and the tests.

# True while the process runs and is not a zombie: on some machines nothing
# reaps processes whose parent has gone, and they stay zombies for a while.
vive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# Prints the first of the given commands that is not installed; false when
# all are there.
falta_orden() {
    local p
    for p in "$@"; do
        command -v "$p" >/dev/null 2>&1 || { echo "$p"; return 0; }
    done
    return 1
}
