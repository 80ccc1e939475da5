#!/usr/bin/env bash
# One calculation from start to end, typed as a person would: resistance,
# current and time give "576.00 cal"; Enter on "&Nuevos Datos" starts again;
# then "Energía" in kilowatt-hours gives "2,160.00 Kcal"; Esc in the field
# ends the program with exit code 0.
#
# The echoes in the fields are copied through the clipboard; the result and
# the percentage are read from the screen with OCR, and the progress bar by
# the width of its coloured part. Screenshots of every step go to the output
# directory.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract xclip

e2e_abrir_brasol
e2e_captura_ventana 0-inicio

# Resistance. After Enter the echo replaces the typed text and the focus moves
# on to the current, so Shift+Tab comes back to the first field.
e2e_escribir 10
e2e_teclas Return
e2e_esperar_progreso 1 3 33%
e2e_teclas shift+Tab
e2e_comprobar_campo "10 Ohms" "the resistance field"
e2e_teclas Tab
e2e_captura_ventana 1-resistencia

e2e_escribir 2
e2e_teclas Return
e2e_esperar_progreso 2 3 66%
e2e_teclas shift+Tab
e2e_comprobar_campo "2 A" "the current field"
e2e_teclas Tab
e2e_captura_ventana 2-intensidad

# The last field computes the heat and sends the focus to "&Nuevos Datos".
e2e_escribir 60
e2e_teclas Return
brasol_esperar_resultado "576.00 cal"
e2e_esperar_progreso 3 3 100%
e2e_teclas shift+Tab
e2e_comprobar_campo "60 seg" "the time field"
e2e_teclas Tab
e2e_captura_ventana 3-resultado-cal

# Enter on "&Nuevos Datos" empties the fields and the result and puts the
# focus back in the first field.
e2e_teclas Return
brasol_esperar_resultado ""
e2e_esperar_progreso 0 3 0%
e2e_comprobar_campo "" "the resistance field after Nuevos Datos"
e2e_teclas Tab
e2e_comprobar_campo "" "the current field after Nuevos Datos"
e2e_teclas Tab
e2e_comprobar_campo "" "the time field after Nuevos Datos"
e2e_captura_ventana 4-nuevos-datos

# Energy in kilowatt-hours: one field, 864 Kcal per KWh.
brasol_clic RadioButton3
brasol_clic RadioButtonKwh
e2e_esperar_progreso 0 1 0%
e2e_captura_ventana 5-energia-kwh
e2e_escribir 2.5
e2e_teclas Return
brasol_esperar_resultado "2,160.00 Kcal"
e2e_esperar_progreso 1 1 100%
# The second and third rows are hidden, so Shift+Tab from "&Nuevos Datos"
# lands in the energy field.
e2e_teclas shift+Tab
e2e_comprobar_campo "2.5 Kwh" "the energy field"
e2e_captura_ventana 6-resultado-kcal

# The focus is in the energy field, where Esc closes the window.
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the energy field"
