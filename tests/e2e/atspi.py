#!/usr/bin/python3
"""Reads a program's windows as a screen reader does, over the AT-SPI bus.

    atspi.py arbol PID               the tree, one object a line
    atspi.py accion PID ROLE NAME ACTION
                                     does ACTION on the first object with
                                     that role (an Atspi.Role, PUSH_BUTTON)
                                     and name
    atspi.py escuchar PID SECONDS    prints the name and text changes of the
                                     program's objects until SECONDS pass

A line of the tree: indentation by depth, then
    role 'name' [states] text='...' value=V/MIN..MAX actions=a,b relation->'target'
with only the states that tell a person something (checked, checkable,
focused, focusable, editable, showing; a radio button's "checkable", which
its role says already, left out) and only the parts the object has. The
role is libatspi's name for it, which may change between its versions
("push button" became "button"); tests compare Atspi.Role values.
The interfaces' methods are called through their interface
(Atspi.Text.get_text(o, ...)): libatspi 2.56 gives Atspi.Accessible a
get_text() of its own.
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

ESTADOS = ("checkable", "checked", "editable", "focusable", "focused", "showing")


def aplicacion(pid):
    escritorio = Atspi.get_desktop(0)
    for i in range(escritorio.get_child_count()):
        app = escritorio.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit(f"no application with pid {pid} on the accessibility bus")


def linea(o):
    partes = [o.get_role_name(), repr(o.get_name())]
    estados = o.get_state_set()
    nombres = [e for e in ESTADOS if estados.contains(getattr(Atspi.StateType, e.upper()))]
    if o.get_role() == Atspi.Role.RADIO_BUTTON and "checkable" in nombres:
        nombres.remove("checkable")
    partes.append("[" + ",".join(nombres) + "]")
    texto = o.get_text_iface()
    if texto is not None:
        partes.append("text=" + repr(Atspi.Text.get_text(texto, 0, Atspi.Text.get_character_count(texto))))
    valor = o.get_value_iface()
    if valor is not None:
        partes.append(
            "value=%g/%g..%g"
            % (Atspi.Value.get_current_value(valor), Atspi.Value.get_minimum_value(valor),
               Atspi.Value.get_maximum_value(valor))
        )
    accion = o.get_action_iface()
    n = Atspi.Action.get_n_actions(accion) if accion is not None else 0
    if n > 0:
        partes.append("actions=" + ",".join(Atspi.Action.get_action_name(accion, i) for i in range(n)))
    for r in o.get_relation_set():
        for i in range(r.get_n_targets()):
            partes.append("%s->%r" % (r.get_relation_type().value_nick, r.get_target(i).get_name()))
    return " ".join(partes)


def arbol(o, nivel=0):
    print("  " * nivel + linea(o))
    for i in range(o.get_child_count()):
        hijo = o.get_child_at_index(i)
        if hijo is not None:
            arbol(hijo, nivel + 1)


def buscar(o, rol, nombre):
    if o.get_role() == rol and o.get_name() == nombre:
        return o
    for i in range(o.get_child_count()):
        hijo = o.get_child_at_index(i)
        encontrado = hijo is not None and buscar(hijo, rol, nombre)
        if encontrado:
            return encontrado
    return None


def hacer(pid, rol, nombre, que):
    o = buscar(aplicacion(pid), getattr(Atspi.Role, rol), nombre)
    if o is None:
        sys.exit(f"no {rol} named {nombre!r}")
    accion = o.get_action_iface()
    for i in range(Atspi.Action.get_n_actions(accion) if accion else 0):
        if Atspi.Action.get_action_name(accion, i) == que:
            if not Atspi.Action.do_action(accion, i):
                sys.exit(f"the {rol} {nombre!r} refused {que}")
            return
    sys.exit(f"the {rol} {nombre!r} offers no {que}")


def escuchar(pid, segundos):
    def evento(e):
        fuente = e.source
        try:
            if fuente is None or fuente.get_process_id() != pid:
                return
            print("%s %s %r %r" % (e.type, fuente.get_role_name(), fuente.get_name(), e.any_data), flush=True)
        except GLib.Error:
            pass

    oyente = Atspi.EventListener.new(evento)
    for tipo in ("object:property-change:accessible-name", "object:text-changed"):
        oyente.register(tipo)
    print("listening", flush=True)
    GLib.timeout_add(int(segundos * 1000), Atspi.event_quit)
    Atspi.event_main()


def main():
    orden, pid = sys.argv[1], int(sys.argv[2])
    if orden == "arbol":
        arbol(aplicacion(pid))
    elif orden == "accion":
        hacer(pid, *sys.argv[3:6])
    elif orden == "escuchar":
        escuchar(pid, float(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
