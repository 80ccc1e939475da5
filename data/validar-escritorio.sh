#!/usr/bin/env bash
# desktop-file-validate on the desktop entry, failing on any error.
# The entry uses SingleMainWindow, a key that desktop-file-utils learnt in
# version 0.27; older validators (Debian 12 has 0.26) do not know it and call
# it an error. That one error is let through;
# every other message is shown, and every other error fails.
#
#   validar-escritorio.sh ENTRY.desktop
set -euo pipefail

codigo=0
salida=$(desktop-file-validate "$1" 2>&1) || codigo=$?
[[ -z $salida ]] || echo "$salida"
((codigo != 0)) || exit 0

if grep ': error: ' <<<"$salida" | grep -qv 'contains key "SingleMainWindow"'; then
    exit 1
fi
echo "(SingleMainWindow is newer than this validator; no other error)"
