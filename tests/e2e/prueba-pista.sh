#!/usr/bin/env bash
# Hints: the pointer resting on a control shows the hint of the control or of
# the nearest container that has one, read from the screen with OCR.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/comun.sh"
e2e_preparar
e2e_necesita tesseract xclip

e2e_abrir_brasol

# Client position (middle of the control) | hint
casos=(
    "$((320 + 72 + 20)) $((104 + 24 + 8))|Seleccionar unidad Calor"   # "Kcal", hint of GroupBoxQ
    "$((296 + 45)) $((512 + 12))|Borrar"                               # "&Nuevos Datos"
    "$((392 + 32)) $((512 + 12))|Salir Programa Brasol"                # "&Salir/ESC"
)
for caso in "${casos[@]}"; do
    read -r x y <<<"${caso%%|*}"
    e2e_comprobar_hint "$x" "$y" "${caso#*|}"
done

e2e_clic $((192 + 72)) $((224 + 15))
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the first entry field"
