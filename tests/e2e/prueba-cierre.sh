#!/usr/bin/env bash
# Every way of closing the main window ends the program, at once and with
# exit code 0. The way is the first argument.
E2E_NOMBRE="cierre-${1:-}"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/brasol.sh"
e2e_preparar

modo=${1:?"usage: $0 WAY"}
e2e_abrir_brasol

case $modo in
esc)
    # The focus starts in the first entry field, where Esc closes.
    e2e_teclas Escape ;;
alt_f4)
    e2e_teclas alt+F4 ;;
caja_cerrar)
    e2e_clic_caja_cerrar ;;
menu_ventana)
    # The window menu of the title bar; its last entry is "Close".
    e2e_teclas alt+space
    e2e_esperar_menu
    xdotool key --delay 80 Up Return ;;
clic_salir)
    brasol_clic BSalir ;;
alt_s)
    e2e_teclas alt+s ;;
enter_salir)
    # Tab order from the start: Edit1, Edit2, Edit3, "&Nuevos Datos", "&Salir/ESC".
    e2e_teclas Tab Tab Tab Tab Return ;;
espacio_salir)
    e2e_teclas Tab Tab Tab Tab space ;;
*)
    e2e_fallo "unknown way of closing: $modo" ;;
esac

e2e_comprobar_fin_normal "$modo"
