"""The program as a screen reader meets it, read over the accessibility bus.

After start: radio buttons in their groups, labelled by them (the checked
one of each group checked), entry fields named by their captions as they
are said (no brackets or colons), the first with the mode and the units, the
progress bar with its value, the pictures with their names; nothing shown is
unnamed, nothing is a check box, nothing but a group a filler. After one
calculation: the echoes, the bar full, the result, whose change was
announced, the focus on "Nuevos Datos", named with the result. The
information icon's press action opens the about box, a dialog owned by the
main window that takes the keyboard focus. Under Spanish settings the error
box's button reads "Aceptar".
"""
import re
import sys

from atspi import Rol, accion, nombre_rol
from procesos import esperar
from ventana import AQUI

# The tree as (depth, role, the rest of a line of atspi.py's "arbol"): the
# role is the name of an Atspi.Role, compared as that value.
INICIO = [
    (0, "FRAME", "'Brasol' [showing]"),
    (1, "IMAGE", "'Información' [showing] actions=Press"),
    (1, "PROGRESS_BAR", "'Estado Introducción de datos' [showing] value=0/0..3 actions=Increase,Decrease"),
    (1, "FILLER", "'Datos de partida' [showing] label-for->'Resistencia Intensidad y Tiempo'"
     " label-for->'Potencia y Tiempo' label-for->'Energía'"),
    (2, "RADIO_BUTTON", "'Resistencia Intensidad y Tiempo' [checked,focusable,showing] actions=Toggle,SetFocus"
     " labelled-by->'Datos de partida'"),
    (2, "RADIO_BUTTON", "'Potencia y Tiempo' [focusable,showing] actions=Toggle,SetFocus"
     " labelled-by->'Datos de partida'"),
    (2, "RADIO_BUTTON", "'Energía' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Datos de partida'"),
    (1, "FILLER", "'Unidad Calor' [showing] label-for->'calorías' label-for->'Kcal'"),
    (2, "RADIO_BUTTON", "'calorías' [checked,focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Calor'"),
    (2, "RADIO_BUTTON", "'Kcal' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Calor'"),
    (1, "FILLER", "'Unidad Tiempo' [showing] label-for->'seg' label-for->'horas'"),
    (2, "RADIO_BUTTON", "'seg' [checked,focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Tiempo'"),
    (2, "RADIO_BUTTON", "'horas' [focusable,showing] actions=Toggle,SetFocus labelled-by->'Unidad Tiempo'"),
    (1, "TEXT", "'Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg'"
     " [editable,focusable,focused,showing] text='' actions=SetFocus"),
    (1, "TEXT", "'Intensidad I, A' [editable,focusable,showing] text='' actions=SetFocus"),
    (1, "TEXT", "'Tiempo t, seg' [editable,focusable,showing] text='' actions=SetFocus"),
    (1, "IMAGE", "'Q = 0,24 · R · I² · t' [showing]"),
    (1, "IMAGE", "'Voltaria' [showing]"),
    (1, "PUSH_BUTTON", "'Nuevos Datos' [focusable,showing] actions=Press,SetFocus"),
]

CALCULADO = [
    (1, "LABEL", "'100%' [showing]"),
    (1, "PROGRESS_BAR", "'Estado Introducción de datos' [showing] value=3/0..3 actions=Increase,Decrease"),
    (1, "TEXT", "'Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg'"
     " [editable,focusable,showing] text='10 Ohms' actions=SetFocus"),
    (1, "TEXT", "'Intensidad I, A' [editable,focusable,showing] text='2 A' actions=SetFocus"),
    (1, "TEXT", "'Tiempo t, seg' [editable,focusable,showing] text='60 seg' actions=SetFocus"),
    (1, "PUSH_BUTTON", "'Nuevos Datos, Calor Q, cal, 576.00 cal' [focusable,focused,showing] actions=Press,SetFocus"),
]


def texto_de(filas):
    return "\n".join("  " * nivel + f"{nombre_rol(r)} {resto}" for nivel, r, resto in filas)


def sin_anonimos(filas):
    # A radio button read as a check box, a window or picture read as a
    # filler (the groups are, on purpose), a shown object without a name:
    # none of them.
    malas = [f for f in filas if f[1] == Rol.CHECK_BOX or re.match(r"'' \[[^]]*showing", f[2])
             or (f[1] == Rol.FILLER and not re.match(r"'(Datos de partida|Unidad )", f[2]))]
    assert not malas, texto_de(malas)


def faltan(esperadas, filas):
    return [(n, r, x) for n, r, x in esperadas if (n, getattr(Rol, r), x) not in filas]


def test_accesible(abrir, sesion, salida):
    p = abrir()
    v = p.ventana("Brasol")
    filas = v.filas()
    assert not faltan(INICIO, filas), texto_de(filas)
    sin_anonimos(filas)

    # One calculation, while the name changes are listened to.
    with open(f"{salida}/eventos.txt", "wb") as f:
        oyente = sesion.procesos.iniciar("oyente", [sys.executable, f"{AQUI}/atspi.py", "escuchar", str(p.pid),
                                                    "120"], env=sesion.entorno_de(), stdout=f)
    esperar(lambda: open(f"{salida}/eventos.txt").read(), "the event listener", cumple=lambda t: "listening" in t)
    for valor in ("10", "2", "60"):
        v.escribir(valor)
        v.teclas("Return")
    esperar(v.filas, "the tree after the calculation", cumple=lambda t: not faltan(CALCULADO, t)
            and any(r == Rol.LABEL and x.startswith("'576.00 cal' ") for _, r, x in t), programa=p)
    sin_anonimos(v.filas())
    esperar(lambda: open(f"{salida}/eventos.txt").read(), "the new result announced",
            cumple=lambda t: "object:property-change:accessible-name label '576.00 cal'" in t)
    sesion.procesos.terminar(oyente)

    # The information icon pressed by the screen reader opens the about box:
    # a dialog, owned by the main window, which takes the keyboard focus by
    # itself (the test does not hand it over), every time it opens.
    for _ in range(2):
        accion(v.objeto(Rol.IMAGE, "Información"), "Press")
        caja = p.ventana("información", activar=False)
        esperar(caja.activa, "the about box opened by the press action taking the keyboard focus", programa=p)
        caja.teclas("alt+F4", activar=False)
        p.esperar_cierre("información")
    accion(v.objeto(Rol.IMAGE, "Información"), "Press")
    caja = p.ventana("información")
    assert caja.propiedad("WM_TRANSIENT_FOR") == [v.id]
    assert "_NET_WM_WINDOW_TYPE_DIALOG" in caja.tipos()
    assert caja.raiz().get_role() == Rol.DIALOG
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
    assert error.raiz().get_role() == Rol.ALERT
    error.objeto(Rol.LABEL, "Floating point overflow.")
    assert error.objeto(Rol.PUSH_BUTTON, "Aceptar").get_description() == "Floating point overflow."
