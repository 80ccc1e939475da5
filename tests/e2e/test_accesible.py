"""The program as a screen reader meets it, read over the accessibility bus.

After start: radio buttons in their groups, labelled by them (the checked
one of each group checked), entry fields named by their captions as they
are said (no brackets or colons), the first with the mode and the units, the
progress bar with its value, the pictures with their names; nothing shown is
unnamed, nothing is a check box, nothing but a group a filler. After one
calculation: the echoes, the bar full, the result, whose change was
announced, the focus on "Nuevos Datos", named with the result. The
information icon's press action opens the about box, a dialog owned by the
main window. Under Spanish settings the error box's button reads "Aceptar".
"""
import re
import sys

from procesos import esperar
from ventana import AQUI, accion

INICIO = [
    "  frame 'Brasol' [showing]",
    "    image 'Información' [showing] actions=Press",
    "    progress bar 'Estado Introducción de datos' [showing] value=0/0..3 actions=Increase,Decrease",
    "    filler 'Datos de partida' [showing] label-for->'Resistencia Intensidad y Tiempo'"
    " label-for->'Potencia y Tiempo' label-for->'Energía'",
    "      radio button 'Resistencia Intensidad y Tiempo' [checked,focusable,showing] actions=Toggle,SetFocus"
    " labelled-by->'Datos de partida'",
    "      radio button 'Potencia y Tiempo' [focusable,showing] actions=Toggle,SetFocus"
    " labelled-by->'Datos de partida'",
    "      radio button 'Energía' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Datos de partida'",
    "    filler 'Unidad Calor' [showing] label-for->'calorías' label-for->'Kcal'",
    "      radio button 'calorías' [checked,focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Calor'",
    "      radio button 'Kcal' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Calor'",
    "    filler 'Unidad Tiempo' [showing] label-for->'seg' label-for->'horas'",
    "      radio button 'seg' [checked,focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Tiempo'",
    "      radio button 'horas' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Tiempo'",
    "    text 'Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg'"
    " [editable,focusable,focused,showing] text='' actions=SetFocus",
    "    text 'Intensidad I, A' [editable,focusable,showing] text='' actions=SetFocus",
    "    text 'Tiempo t, seg' [editable,focusable,showing] text='' actions=SetFocus",
    "    image 'Q = 0,24 · R · I² · t' [showing]",
    "    image 'Voltaria' [showing]",
    "    push button 'Nuevos Datos' [focusable,showing] actions=Press,SetFocus",
]

CALCULADO = [
    "    label '100%' [showing]",
    "    progress bar 'Estado Introducción de datos' [showing] value=3/0..3 actions=Increase,Decrease",
    "    text 'Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg'"
    " [editable,focusable,showing] text='10 Ohms' actions=SetFocus",
    "    text 'Intensidad I, A' [editable,focusable,showing] text='2 A' actions=SetFocus",
    "    text 'Tiempo t, seg' [editable,focusable,showing] text='60 seg' actions=SetFocus",
    "    push button 'Nuevos Datos, Calor Q, cal, 576.00 cal' [focusable,focused,showing] actions=Press,SetFocus",
]


def arbol(v):
    # The tree as the lines of atspi.py's "arbol", below the application.
    return ["  " + linea for linea in v.arbol().splitlines()]


def sin_anonimos(lineas):
    # A radio button read as a check box, a window or picture read as a
    # filler (the groups are, on purpose), a shown object without a name:
    # none of them.
    malas = [x for x in lineas if "check box" in x or re.match(r" *filler '(?!Datos de partida|Unidad )", x)
             or re.match(r"^ *[a-z ]+ '' \[[^]]*showing", x)]
    assert not malas, "\n".join(malas)


def faltan(esperadas, lineas):
    return [x for x in esperadas if x not in lineas]


def test_accesible(abrir, sesion, salida):
    p = abrir()
    v = p.ventana("Brasol")
    lineas = arbol(v)
    assert not faltan(INICIO, lineas), "\n".join(lineas)
    sin_anonimos(lineas)

    # One calculation, while the name changes are listened to.
    with open(f"{salida}/eventos.txt", "wb") as f:
        oyente = sesion.procesos.iniciar("oyente", [sys.executable, f"{AQUI}/atspi.py", "escuchar", str(p.pid),
                                                    "120"], env=sesion.entorno_de(), stdout=f)
    esperar(lambda: open(f"{salida}/eventos.txt").read(), "the event listener", cumple=lambda t: "listening" in t)
    for valor in ("10", "2", "60"):
        v.escribir(valor)
        v.teclas("Return")
    esperar(lambda: arbol(v), "the tree after the calculation", cumple=lambda t: not faltan(CALCULADO, t)
            and any(x.startswith("    label '576.00 cal' ") for x in t), programa=p)
    sin_anonimos(arbol(v))
    esperar(lambda: open(f"{salida}/eventos.txt").read(), "the new result announced",
            cumple=lambda t: "object:property-change:accessible-name label '576.00 cal'" in t)
    sesion.procesos.terminar(oyente)

    # The information icon pressed by the screen reader opens the about box:
    # a dialog, owned by the main window.
    accion(v.objeto("image", "Información"), "Press")
    caja = p.ventana("información")
    assert caja.propiedad("WM_TRANSIENT_FOR") == [v.id]
    assert "_NET_WM_WINDOW_TYPE_DIALOG" in caja.tipos()
    assert caja.raiz().get_role_name() == "dialog"
    caja.teclas("alt+F4")
    p.esperar_cierre("información")
    v.clic_control("Edit1")
    v.teclas("Escape")
    assert p.esperar_fin() == 0


def test_error_en_castellano(abrir):
    # Qt's own texts follow the user's language. The box is read with its
    # button, which has the message as its description.
    p = abrir(locale="es_ES.UTF-8")
    v = p.ventana("Brasol")
    for _ in range(3):
        v.escribir("1e300")
        v.teclas("Return")
    error = p.ventana("Proyectobrasol")
    assert error.raiz().get_role_name() == "alert"
    error.objeto("label", "Floating point overflow.")
    assert error.objeto("push button", "Aceptar").get_description() == "Floating point overflow."
