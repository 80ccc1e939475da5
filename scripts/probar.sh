#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs the tests of one tier:
#
#   bash scripts/probar.sh --rapido   format and include checks, build,
#                                     clang-tidy's checks, unit and window
#                                     tests: after every change
#   bash scripts/probar.sh --e2e      that, shellcheck, the end-to-end tests
#                                     and a replay of the committed fuzz
#                                     corpus: before a commit that touches
#                                     the windows or the scripts
#   bash scripts/probar.sh            everything: that, the package tests and
#                                     the robustness stages of
#                                     scripts/probar-robustez.sh (valgrind,
#                                     sanitizers, bounded fuzzing)
#
# The unit and window tests run in parallel. The end-to-end tests (label
# "e2e") run afterwards, one at a time, on private virtual displays that
# they start and stop themselves, so no desktop is needed.
# Ends with a non-zero code if the build or any test fails.
# BRASOL_COMPILACION names another build tree instead of build/.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

case ${1:-} in
--rapido) nivel=rapido ;;
--e2e) nivel=e2e ;;
"") nivel=todo ;;
*)
    echo "usage: $0 [--rapido|--e2e]" >&2
    exit 2
    ;;
esac

inicio=$SECONDS
resumen=()
# Notes the time of a step in the summary printed at the end.
anotar() {
    resumen+=("$1: $((SECONDS - inicio)) s")
    inicio=$SECONDS
}

bash scripts/instalar-dependencias.sh

# The C++ sources keep the layout of .clang-format; a difference fails the run
# before anything is built.
bash scripts/comprobar-formato.sh

# The includes of src/ form no circle, and no source there passes 450 lines.
python3 scripts/comprobar-inclusiones.py src

# The shell scripts pass shellcheck (settings in .shellcheckrc).
if [[ $nivel != rapido ]]; then
    shellcheck scripts/*.sh tests/definicion/*.sh tests/paquete/*.sh data/*.sh tools/*.sh fuzz/*.sh
fi
anotar "checks"

compilacion=${BRASOL_COMPILACION:-build}

# Ninja is the generator of a new build tree; an existing one keeps its own.
# Warnings are errors in this tree, so that a new one stops every tier; the
# package build (scripts/hacer-paquete.sh) keeps them warnings, as a newer
# compiler or Qt may bring some that say nothing about the program.
generador=()
[[ -f $compilacion/CMakeCache.txt ]] || generador=(-G Ninja)
cmake -S . -B "$compilacion" "${generador[@]}" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$compilacion"
anotar "build"

fallo=0
# clang-tidy's checks (.clang-tidy) over the program's sources, when
# clang-tidy is installed; a source is checked again only once it or a
# header it includes has changed.
bash scripts/comprobar-tidy.sh "$compilacion" || fallo=1
anotar "clang-tidy"

# The package tests build a package of their own; only the full run has them.
fuera='e2e|valgrind|paquete'
[[ $nivel == todo ]] && fuera='e2e|valgrind'
ctest --test-dir "$compilacion" --output-on-failure --no-tests=error -LE "$fuera" -j "$(nproc)" </dev/null || fallo=1
anotar "unit and window tests"

if [[ $nivel != rapido ]]; then
    ctest --test-dir "$compilacion" --output-on-failure --no-tests=error -L e2e </dev/null || fallo=1
    anotar "end-to-end tests"
fi

# Robustness: the committed fuzz corpus replayed; in the full run also
# valgrind, a sanitizer build of the unit and window tests, and a bounded run
# of each fuzz target, in build trees below this one.
case $nivel in
e2e) bash scripts/probar-robustez.sh "$compilacion" corpus || fallo=1 ;;
todo) bash scripts/probar-robustez.sh "$compilacion" || fallo=1 ;;
esac
[[ $nivel == rapido ]] || anotar "robustness"

echo "=== Tier ${1:-(full)}"
printf '%s\n' "${resumen[@]}"
if ((fallo)); then
    echo "Some tests failed." >&2
fi
exit "$fallo"
