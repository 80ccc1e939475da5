"""One calculation from start to end, typed as a person would.

Resistance, current and time give "576.00 cal"; Enter on "Nuevos Datos"
starts again; then "Energía" in kilowatt-hours gives "2,160.00 Kcal"; Esc in
the field ends the program with exit code 0. The echoes, the result, the
percentage and the progress bar are read over the accessibility bus.
"""
from atspi import Rol, estados, nombre_de, texto
from atspi import valor as valor_de

# The fields' names: the first is read with the mode and the units, and
# "Nuevos Datos" with the result.
CAMPOS = ("Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg", "Intensidad I, A", "Tiempo t, seg")
NUEVOS_DATOS = "Nuevos Datos, Calor Q, cal, 576.00 cal"


def test_calculo(brasol, salida):
    v = brasol
    barra = v.objeto(Rol.PROGRESS_BAR, "Estado Introducción de datos")
    porcentaje = v.objeto_de("LabelBar", Rol.LABEL)
    resultado = v.objeto_de("LabelResultado", Rol.LABEL)
    campos = [v.objeto(Rol.TEXT, c) for c in CAMPOS]
    assert "focused" in estados(campos[0])

    # Enter takes each value, echoes it with its unit and moves the focus on;
    # the last one computes the heat and sends the focus to "Nuevos Datos".
    for i, (valor, eco) in enumerate((("10", "10 Ohms"), ("2", "2 A"), ("60", "60 seg"))):
        v.escribir(valor)
        v.teclas("Return")
        v.esperar_valor(barra, (i + 1, 0, 3))
        v.esperar_nombre(porcentaje, ("33%", "66%", "100%")[i])
        v.esperar_texto(campos[i], eco)
        v.esperar_foco(*((Rol.TEXT, CAMPOS[i + 1]) if i < 2 else (Rol.PUSH_BUTTON, NUEVOS_DATOS)))
    v.esperar_nombre(resultado, "576.00 cal")
    v.captura(f"{salida}/resultado-cal.png")

    # Enter on "Nuevos Datos" empties the fields and the result and puts the
    # focus back in the first field.
    v.teclas("Return")
    v.esperar_nombre(resultado, "", "the result emptied")
    v.esperar_valor(barra, (0, 0, 3))
    v.esperar_nombre(porcentaje, "0%")
    assert [texto(c) for c in campos] == ["", "", ""]
    v.esperar_foco(Rol.TEXT, CAMPOS[0])

    # Energy in kilowatt-hours: one field, 864 Kcal per KWh.
    v.clic_control("RadioButton3")
    v.clic_control("RadioButtonKwh")
    v.esperar_valor(barra, (0, 0, 1))
    energia = v.objeto(Rol.TEXT, "Energía E, Kwh, Energía, KWh, Kcal")
    v.escribir("2.5")
    v.teclas("Return")
    v.esperar_nombre(resultado, "2,160.00 Kcal")
    v.esperar_valor(barra, (1, 0, 1))
    v.esperar_texto(energia, "2.5 Kwh")
    v.captura(f"{salida}/resultado-kcal.png")

    # Shift+Tab from "Nuevos Datos" lands in the energy field (the hidden
    # rows are skipped), where Esc closes the window.
    v.teclas("shift+Tab")
    v.esperar_foco(Rol.TEXT, nombre_de(energia))
    v.teclas("Escape")
    assert v.programa.esperar_fin() == 0


def test_rechazo(brasol):
    # A value not greater than zero is turned away without a word: the field
    # is emptied, the focus stays, the progress and the stored value do not
    # change. So, with -5 turned away, the stored resistance is still 0 and
    # the heat exactly 0.
    v = brasol
    barra = v.objeto(Rol.PROGRESS_BAR, "Estado Introducción de datos")
    campo = v.objeto(Rol.TEXT, CAMPOS[0])
    for valor in ("", "0", "-5"):
        v.teclas("ctrl+a", "BackSpace")
        if valor:
            v.escribir(valor)
        v.teclas("Return")
        v.esperar_foco(Rol.TEXT, CAMPOS[0])
        assert texto(campo) == "", f"after {valor!r}"
        assert valor_de(barra) == (0, 0, 3), f"{valor!r} moved the progress bar"
    v.teclas("Tab")
    for valor in ("2", "10"):
        v.escribir(valor)
        v.teclas("Return")
    v.esperar_nombre(v.objeto_de("LabelResultado", Rol.LABEL), "0.00E+00 cal")
    v.esperar_valor(barra, (3, 0, 3))
    v.teclas("shift+Tab", "Escape")
    assert v.programa.esperar_fin() == 0


def test_desbordamiento(brasol, salida):
    # 1e300 in each field is accepted; the heat, too large for a double,
    # brings up the error box with the program's icon. Enter closes it; the
    # time field keeps its echo and the focus, the progress stays at 2 of 3,
    # the result is unchanged, and corrected values still give the heat.
    v = brasol
    barra = v.objeto(Rol.PROGRESS_BAR, "Estado Introducción de datos")
    resultado = v.objeto_de("LabelResultado", Rol.LABEL)
    for _ in range(3):
        v.escribir("1e300")
        v.teclas("Return")
    error = v.programa.ventana("Proyectobrasol")
    assert error.propiedad("_NET_WM_ICON"), "the error box has no icon"
    error.objeto(Rol.LABEL, "Floating point overflow.")
    error.captura(f"{salida}/error.png")
    error.teclas("Return")
    v.programa.esperar_cierre("Proyectobrasol")
    assert v.programa.vive()

    v.esperar_foco(Rol.TEXT, CAMPOS[2])
    assert texto(v.objeto(Rol.TEXT, CAMPOS[2])) == "1E300 seg"
    assert valor_de(barra) == (2, 0, 3)
    assert nombre_de(resultado) == "[]"

    v.clic_control("Edit1")
    for valor in ("10", "2", "60"):
        v.teclas("ctrl+a")
        v.escribir(valor)
        v.teclas("Return")
    v.esperar_nombre(resultado, "576.00 cal")
    v.esperar_valor(barra, (3, 0, 3))
    v.teclas("shift+Tab", "Escape")
    assert v.programa.esperar_fin() == 0


def test_enter_del_teclado_numerico(brasol):
    # The keypad's Enter does what Enter does, in a field and on a button.
    v = brasol
    for valor in ("10", "2", "60"):
        v.escribir(valor)
        v.teclas("KP_Enter")
    resultado = v.objeto_de("LabelResultado", Rol.LABEL)
    v.esperar_nombre(resultado, "576.00 cal")
    v.esperar_foco(Rol.PUSH_BUTTON, NUEVOS_DATOS)
    v.teclas("KP_Enter")
    v.esperar_nombre(resultado, "", "the result emptied by KP_Enter on Nuevos Datos")
    v.esperar_foco(Rol.TEXT, CAMPOS[0])
