#!/usr/bin/env bash
# The robustness stages of the test command, run by scripts/probar.sh after
# the ordinary tests, in subfolders of its build tree (build/ by default):
#
#   bash scripts/probar-robustez.sh [BUILD_TREE [corpus]]
#
#   valgrind      the calculation core's tests under valgrind memcheck
#                 (CTest label "valgrind" of the build tree)
#   sanitizers    the unit and window tests built with AddressSanitizer,
#                 UndefinedBehaviorSanitizer and LeakSanitizer, stopping at
#                 the first finding, in BUILD_TREE/sanitizadores
#   fuzzing       the fuzz targets built with clang in BUILD_TREE/fuzz, each
#                 run once over every file of its committed corpus
#                 (fuzz/corpus/TARGET), then for BRASOL_SEGUNDOS_FUZZ seconds
#                 (60 by default) from that corpus, its seed corpus and the
#                 corpus of earlier runs; a finding leaves its reproducer in
#                 BUILD_TREE/fuzz/hallazgos/
#
# With "corpus" only the fuzz targets are built and the committed corpus
# replayed: the robustness part of "probar.sh --e2e".
#
# Prints the time of each stage and the executions of each fuzz target.
# Ends with a non-zero code if any stage fails; the later stages still run.

# The stages are functions called through `etapa NAME FUNCTION`, a call
# that is hidden from shellcheck: a directive at each function names its
# callers (SC2317, "unreachable command", of shellcheck 0.9; SC2329,
# "function never invoked", of shellcheck 0.11).
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RAIZ"

compilacion=${1:-build}
solo_corpus=0
case ${2:-} in
corpus) solo_corpus=1 ;;
"") ;;
*)
    echo "usage: $0 [BUILD_TREE [corpus]]" >&2
    exit 2
    ;;
esac
segundos=${BRASOL_SEGUNDOS_FUZZ:-60}
nucleos=$(nproc)
fallo=0
resumen=()

# Runs one stage, timing it: etapa NAME COMMAND...
etapa() {
    local nombre=$1 inicio=$SECONDS
    shift
    echo "=== $nombre"
    if "$@"; then
        resumen+=("$nombre: $((SECONDS - inicio)) s")
    else
        resumen+=("$nombre: $((SECONDS - inicio)) s, FAILED")
        fallo=1
    fi
}

# Configures a build tree of its own once, then builds it:
# construir FOLDER CMAKE_OPTIONS... [--target TARGETS...]
# shellcheck disable=SC2317,SC2329 # called by sanitizadores_compilar and fuzz_compilar, through etapa
construir() {
    local carpeta=$1 opciones=() objetivos=()
    shift
    while (($#)) && [[ $1 != --target ]]; do
        opciones+=("$1")
        shift
    done
    (($#)) && objetivos=("$@")
    if [[ ! -f $carpeta/CMakeCache.txt ]]; then
        cmake -S . -B "$carpeta" -G Ninja "${opciones[@]}" >/dev/null || return 1
    fi
    cmake --build "$carpeta" "${objetivos[@]}"
}

# --- valgrind ---------------------------------------------------------------------

# shellcheck disable=SC2317,SC2329 # called through etapa
valgrind_calculo() {
    ctest --test-dir "$compilacion" --output-on-failure --no-tests=error -L valgrind </dev/null
}

# --- sanitizers -------------------------------------------------------------------

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$RAIZ/tests/calculo/lsan.supp

# Only the test programs: the sanitizers have nothing to say about the
# package, the manual page or the desktop files.
# shellcheck disable=SC2317,SC2329 # called through etapa
sanitizadores_compilar() {
    construir "$compilacion/sanitizadores" -DBRASOL_SANITIZADORES=ON -DBRASOL_BENCH=OFF \
        --target test_calculo test_imagenes test_ventanas
}

# shellcheck disable=SC2317,SC2329 # called through etapa
sanitizadores_probar() {
    ctest --test-dir "$compilacion/sanitizadores" --output-on-failure --no-tests=error -L 'unidad|ventanas' \
        -E '^(paquete\.|escritorio_valido$|metainfo_valida$)' -j "$nucleos" </dev/null
}

# --- fuzzing ----------------------------------------------------------------------

fuzz=$compilacion/fuzz
objetivos=(leer_numero escribir jpeg icono)

# shellcheck disable=SC2317,SC2329 # called through etapa
fuzz_compilar() {
    construir "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DBRASOL_FUZZ=ON \
        -DBRASOL_GUI=OFF -DBRASOL_TESTS=OFF -DBRASOL_BENCH=OFF
}

# One target for the set time, from the seeds, the committed corpus and its
# own growing corpus (the first folder, where new inputs go).
# shellcheck disable=SC2317,SC2329 # called by fuzz_ejecutar, through etapa
fuzz_uno() {
    local objetivo=$1 opciones=()
    [[ -f fuzz/$objetivo.dict ]] && opciones+=("-dict=fuzz/$objetivo.dict")
    mkdir -p "$fuzz/corpus/$objetivo"
    "$fuzz/fuzz/fuzz_$objetivo" "${opciones[@]}" \
        -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$fuzz/hallazgos/$objetivo-" \
        "$fuzz/corpus/$objetivo" "fuzz/corpus/$objetivo" "$fuzz/semillas/$objetivo" \
        >"$fuzz/registros/$objetivo.txt" 2>&1
}

# Every target once over each file of its committed corpus: the inputs that
# once reached new code still pass every check.
# shellcheck disable=SC2317,SC2329 # called through etapa
fuzz_repetir() {
    local objetivo ficheros hubo=0
    mkdir -p "$fuzz/registros"
    for objetivo in "${objetivos[@]}"; do
        ficheros=(fuzz/corpus/"$objetivo"/*)
        [[ -f ${ficheros[0]} ]] || { echo "fuzz/corpus/$objetivo is empty" >&2; hubo=1; continue; }
        if "$fuzz/fuzz/fuzz_$objetivo" -timeout=10 -rss_limit_mb=2048 \
            "${ficheros[@]}" >"$fuzz/registros/$objetivo-corpus.txt" 2>&1; then
            echo "fuzz_$objetivo: ${#ficheros[@]} inputs of the committed corpus pass"
        else
            tail -40 "$fuzz/registros/$objetivo-corpus.txt" >&2
            hubo=1
        fi
    done
    return "$hubo"
}

# Waits for the targets started, noting those that found something.
pids=()
nombres=()
hallazgo=0
# shellcheck disable=SC2317,SC2329 # called by fuzz_ejecutar, through etapa
esperar_objetivos() {
    local i
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            hallazgo=1
            echo "fuzz_${nombres[$i]}: finding, see $fuzz/registros/${nombres[$i]}.txt" >&2
        fi
    done
    pids=()
    nombres=()
}

# The targets, as many at once as there are cores.
# shellcheck disable=SC2317,SC2329 # called through etapa
fuzz_ejecutar() {
    local objetivo ejecuciones
    rm -rf "$fuzz/semillas"
    bash fuzz/semillas.sh "$fuzz/semillas" || return 1
    mkdir -p "$fuzz/hallazgos" "$fuzz/registros"
    hallazgo=0
    for objetivo in "${objetivos[@]}"; do
        fuzz_uno "$objetivo" &
        pids+=("$!")
        nombres+=("$objetivo")
        ((${#pids[@]} < nucleos)) || esperar_objetivos
    done
    esperar_objetivos
    for objetivo in "${objetivos[@]}"; do
        ejecuciones=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/registros/$objetivo.txt")
        echo "fuzz_$objetivo: ${ejecuciones:-?} executions in $segundos s"
        resumen+=("  fuzz_$objetivo: ${ejecuciones:-?} executions")
    done
    if ((hallazgo)); then
        grep -h -B2 -A30 -E '^==[0-9]+==|deadly signal|instead of' "$fuzz"/registros/*.txt | head -100 >&2 || true
        echo "Reproducers: $fuzz/hallazgos/" >&2
    fi
    return "$hallazgo"
}

if ((solo_corpus)); then
    etapa "fuzzing: build" fuzz_compilar
    etapa "fuzzing: the committed corpus" fuzz_repetir
else
    etapa "valgrind (calculation core)" valgrind_calculo
    etapa "sanitizers: build" sanitizadores_compilar
    etapa "sanitizers: unit and window tests" sanitizadores_probar
    etapa "fuzzing: build" fuzz_compilar
    etapa "fuzzing: the committed corpus" fuzz_repetir
    etapa "fuzzing: $segundos s per target, $nucleos at once" fuzz_ejecutar
fi

echo "=== Robustness stages"
printf '%s\n' "${resumen[@]}"
exit "$fallo"
