#!/usr/bin/env bash
# Hints: the pointer resting on a control shows the hint of the control or of
# the nearest container that has one, read from the screen with OCR.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract xclip

e2e_abrir_brasol

# Control (the pointer rests on its middle) | hint
casos=(
    "RadioButtonKcal|Seleccionar unidad Calor"   # "Kcal", hint of GroupBoxQ
    "BNuevosDatos|Borrar"                        # "&Nuevos Datos"
    "BSalir|Salir Programa Brasol"               # "&Salir/ESC"
)
for caso in "${casos[@]}"; do
    brasol_centro Brasol "${caso%%|*}"
    e2e_comprobar_hint "${CENTRO[@]}" "${caso#*|}"
done

brasol_clic Edit1
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the first entry field"
