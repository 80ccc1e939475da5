#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs all tests.
#
#   bash scripts/probar.sh
#
# The unit and window tests run in parallel. The end-to-end tests (label
# "e2e") run afterwards, one at a time, on a private virtual display that
# they start and stop themselves, so no desktop is needed. Then come the
# robustness stages of scripts/probar-robustez.sh.
# Ends with a non-zero code if the build or any test fails.
# BRASOL_COMPILACION names another build tree instead of build/.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

bash scripts/instalar-dependencias.sh

# The C++ sources keep the layout of .clang-format; a difference fails the run
# before anything is built.
bash scripts/comprobar-formato.sh

# The shell scripts pass shellcheck (settings in .shellcheckrc).
shellcheck scripts/*.sh tests/e2e/*.sh tests/paquete/*.sh data/*.sh tools/*.sh fuzz/*.sh

compilacion=${BRASOL_COMPILACION:-build}

# Ninja is the generator of a new build tree; an existing one keeps its own.
if [[ -f $compilacion/CMakeCache.txt ]]; then
    cmake -S . -B "$compilacion"
else
    cmake -S . -B "$compilacion" -G Ninja
fi
cmake --build "$compilacion"

fallo=0
ctest --test-dir "$compilacion" --output-on-failure -LE 'e2e|valgrind' -j "$(nproc)" </dev/null || fallo=1
ctest --test-dir "$compilacion" --output-on-failure -L e2e </dev/null || fallo=1

# Robustness: valgrind, a sanitizer build of the unit and window tests, and a
# bounded run of each fuzz target, in build trees below this one.
bash scripts/probar-robustez.sh "$compilacion" || fallo=1

if ((fallo)); then
    echo "Some tests failed." >&2
fi
exit "$fallo"
