#!/usr/bin/env bash
# The manual page renders at 80 columns without a single warning from man or
# groff, and its NAME section gives the one-line description that apropos
# and whatis show.
#
#   prueba-manual.sh PAGE
set -euo pipefail

pagina=$1
export LC_ALL=C.UTF-8 MANWIDTH=80

avisos=$(man --warnings -l "$pagina" 2>&1 >/dev/null)
if [[ -n $avisos ]]; then
    echo "man --warnings -l $pagina:" >&2
    echo "$avisos" >&2
    exit 1
fi

resumen=$(lexgrog "$pagina") || { echo "no whatis line in $pagina: $resumen" >&2; exit 1; }
echo "$resumen"
