"""One calculation from start to end, typed as a person would.

Resistance, current and time give "576.00 cal"; Enter on "Nuevos Datos"
starts again; then "Energía" in kilowatt-hours gives "2,160.00 Kcal"; Esc in
the field ends the program with exit code 0. The echoes, the result, the
percentage and the progress bar are read over the accessibility bus.
"""
from ventana import estados, nombre_de, texto

CAMPOS = ("Resistencia R, Ohms", "Intensidad I, A", "Tiempo t, seg")


def test_calculo(brasol, salida):
    v = brasol
    barra = v.objeto("progress bar", "Estado Introducción de datos")
    porcentaje = v.objeto_de("LabelBar", "label")
    resultado = v.objeto_de("LabelResultado", "label")
    campos = [v.objeto("text", c) for c in CAMPOS]
    assert "focused" in estados(campos[0])

    # Enter takes each value, echoes it with its unit and moves the focus on;
    # the last one computes the heat and sends the focus to "Nuevos Datos".
    for i, (valor, eco) in enumerate((("10", "10 Ohms"), ("2", "2 A"), ("60", "60 seg"))):
        v.escribir(valor)
        v.teclas("Return")
        v.esperar_valor(barra, (i + 1, 0, 3))
        v.esperar_nombre(porcentaje, ("33%", "66%", "100%")[i])
        v.esperar_texto(campos[i], eco)
        v.esperar_foco(*(("text", CAMPOS[i + 1]) if i < 2 else ("push button", "Nuevos Datos")))
    v.esperar_nombre(resultado, "576.00 cal")
    v.captura(f"{salida}/resultado-cal.png")

    # Enter on "Nuevos Datos" empties the fields and the result and puts the
    # focus back in the first field.
    v.teclas("Return")
    v.esperar_nombre(resultado, "", "the result emptied")
    v.esperar_valor(barra, (0, 0, 3))
    v.esperar_nombre(porcentaje, "0%")
    assert [texto(c) for c in campos] == ["", "", ""]
    v.esperar_foco("text", CAMPOS[0])

    # Energy in kilowatt-hours: one field, 864 Kcal per KWh.
    v.clic_control("RadioButton3")
    v.clic_control("RadioButtonKwh")
    v.esperar_valor(barra, (0, 0, 1))
    energia = v.objeto("text", "Energía E, Kwh")
    v.escribir("2.5")
    v.teclas("Return")
    v.esperar_nombre(resultado, "2,160.00 Kcal")
    v.esperar_valor(barra, (1, 0, 1))
    v.esperar_texto(energia, "2.5 Kwh")
    v.captura(f"{salida}/resultado-kcal.png")

    # Shift+Tab from "Nuevos Datos" lands in the energy field (the hidden
    # rows are skipped), where Esc closes the window.
    v.teclas("shift+Tab")
    v.esperar_foco("text", nombre_de(energia))
    v.teclas("Escape")
    assert v.programa.esperar_fin() == 0
