#!/usr/bin/env bash
# A value that is not greater than zero is turned away without a word: the
# field is emptied, the focus stays in it, and neither the progress nor the
# stored value changes. Right after start every stored value is 0, so when
# "-5" is turned away in the resistance field and the current and the time
# are then given, the heat is exactly 0: "0.00E+00 cal".
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract xclip

e2e_abrir_brasol

# The last one turned away is -5: stored, it would make the heat -48.
for valor in "" 0 -5; do
    e2e_teclas ctrl+a BackSpace
    [[ -n $valor ]] && e2e_escribir "$valor"
    e2e_teclas Return
    # The focus is still in the resistance field, and it is empty.
    e2e_comprobar_campo "" "the resistance field after '$valor'"
    e2e_relleno_barra
    ((RELLENO == 0)) || e2e_fallo "'$valor' moved the progress bar ($RELLENO pixels)"
done
e2e_captura_ventana 1-rechazado

# On to the current with Tab; then the time computes the heat.
e2e_teclas Tab
e2e_escribir 2
e2e_teclas Return
e2e_esperar_progreso 2 3 66%
e2e_escribir 10
e2e_teclas Return
brasol_esperar_resultado "0.00E+00 cal"
e2e_esperar_progreso 3 3 100%
e2e_captura_ventana 2-resultado

e2e_teclas shift+Tab
e2e_teclas Escape
e2e_comprobar_fin_normal "Esc in the time field"
