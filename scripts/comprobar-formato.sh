#!/usr/bin/env bash
# Checks that every C++ source in the repository keeps the layout of
# .clang-format. With --arreglar it rewrites the files instead.
#
#   bash scripts/comprobar-formato.sh [--arreglar]
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing: run scripts/instalar-dependencias.sh" >&2
    exit 1
fi

mapfile -t fuentes < <(git ls-files -- '*.cpp' '*.h')
if [[ ${1:-} == --arreglar ]]; then
    clang-format -i "${fuentes[@]}"
elif ! clang-format --dry-run -Werror "${fuentes[@]}"; then
    echo "Some sources differ from .clang-format: run bash scripts/comprobar-formato.sh --arreglar" >&2
    exit 1
fi
