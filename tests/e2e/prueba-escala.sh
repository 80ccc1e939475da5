#!/usr/bin/env bash
# The program on a scaled screen, as Qt scales it for a desktop at FACTOR
# (QT_SCALE_FACTOR is the way Qt takes Xft.dpi on X11 and a compositor's
# scale on Wayland): the client area is the design size times FACTOR, still
# fixed, and a calculation typed as a person would shows its result, read
# back with OCR from the scaled window. Screenshots go to the output
# directory.
#
#   prueba-escala.sh FACTOR    (a whole number or a decimal such as 1.5)
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar
e2e_necesita tesseract

factor=${1:?usage: prueba-escala.sh FACTOR}
E2E_NOMBRE=$E2E_NOMBRE-$factor
export QT_SCALE_FACTOR=$factor

# A length of the design in the scaled window's pixels.
escalar() {
    awk -v n="$1" -v f="$factor" 'BEGIN { printf "%d\n", n * f + 0.5 }'
}

e2e_abrir_brasol
e2e_captura_ventana 0-inicio

brasol_tamano Brasol
esperado="$(escalar "${TAMANO%x*}")x$(escalar "${TAMANO#*x}")"
e2e_tamano_cliente
[[ ${ANCHO}x${ALTO} == "$esperado" ]] || e2e_fallo "client area is ${ANCHO}x${ALTO}, expected $esperado"
pistas=$(xprop -id "$VENTANA" WM_NORMAL_HINTS)
if ! grep -q "minimum size: ${esperado/x/ by }" <<<"$pistas" ||
    ! grep -q "maximum size: ${esperado/x/ by }" <<<"$pistas"; then
    e2e_fallo "the scaled window can be resized; WM_NORMAL_HINTS: $pistas"
fi
e2e_log "client area $esperado, fixed size"

# Resistance, current and time: the focus starts in the first field and
# each Enter moves it on; the last one computes the heat.
for valor in 10 2 60; do
    e2e_escribir "$valor"
    e2e_teclas Return
done
# The result is read from the scaled window. Its letters are already as
# large as the reading needs, so they are taken as they are drawn: the
# thickening that helps the small letters at 100 % would fill these.
leer_resultado() {
    local tmp x y w h
    tmp=$(mktemp -d) || e2e_fallo "mktemp failed"
    x=$(escalar "${RESULTADO[0]}") y=$(escalar "${RESULTADO[1]}")
    w=$(escalar "${RESULTADO[2]}") h=$(escalar "${RESULTADO[3]}")
    e2e_grabar_cliente "$tmp/ventana.png"
    convert "$tmp/ventana.png" -crop "${w}x${h}+${x}+${y}" +repage \
        -fill black -opaque "$RESULTADO_ROJO" -fill white +opaque black -bordercolor white -border 10 \
        "$tmp/rotulo.png" || e2e_fallo "could not crop the screenshot"
    ROTULO=$(timeout 30 tesseract "$tmp/rotulo.png" - --psm 7 -c "tessedit_char_whitelist=$SIGNOS_RESULTADO" 2>/dev/null |
        tr '\n' ' ' | sed 's/^ *//; s/ *$//')
    rm -rf "$tmp"
}
limite=$((SECONDS + E2E_ESPERA))
leer_resultado
while [[ $ROTULO != "576.00 cal" ]] && ((SECONDS < limite)); do
    sleep 0.2
    leer_resultado
done
[[ $ROTULO == "576.00 cal" ]] || e2e_fallo "the result reads '$ROTULO', expected '576.00 cal'"
e2e_log "the result reads '576.00 cal'"
e2e_captura_ventana 1-resultado

# Back to the time field, where Esc ends the program.
e2e_teclas shift+Tab Escape
e2e_comprobar_fin_normal "Esc in the time field"
