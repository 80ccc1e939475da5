#!/usr/bin/python3
"""What a screen reader reads of a program, over the AT-SPI bus (python3-gi,
gi.repository.Atspi): the one module of the end-to-end tests that imports
libatspi's bindings.

Finding objects:
    aplicacion(pid)                the program's application object, or None
    ventana_de(app, nombre)        its shown top-level object of that name
    recorrer(o)                    (object, depth) of o and everything below
    objetos(raiz, rol, nombre)     those with that role and name, depth first
    enfocado(raiz)                 the object with the keyboard focus
    objeto_en(raiz, x, y, rol)     the innermost object at a screen position
Reading one object:
    rol(o), nombre_de(o), estados(o), texto(o), valor(o), acciones(o),
    relaciones(o), extension(o), linea(o); accion(o, que) does an action.

Roles are compared as Atspi.Role values (Rol.PUSH_BUTTON), never by their
names, which change between versions of libatspi ("push button" became
"button"); nombre_rol() gives a role's name for people. The interfaces'
methods are called through their interface (Atspi.Text.get_text(o, ...)):
libatspi 2.56 gives Atspi.Accessible a get_text() of its own.

Importing this module does not reach the bus; the first call does, and by
then the tests' session has set DBUS_SESSION_BUS_ADDRESS, through which the
bus is found (libatspi ends the process if it finds none).

As a command, for a program that runs:

    atspi.py arbol PID               the tree, one object a line (linea())
    atspi.py accion PID ROLE NAME ACTION
                                     does ACTION on the first object with
                                     that role (an Atspi.Role, PUSH_BUTTON)
                                     and name
    atspi.py escuchar PID SECONDS    prints the name and text changes of the
                                     program's objects until SECONDS pass
"""
import re
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from procesos import Fallo  # noqa: E402

Rol = Atspi.Role

# The states that tell a person something, in the order a line shows them.
# A radio button's "checkable" is left out: its role says it already, and Qt
# reports it from 6.8 on only.
ESTADOS = ("checkable", "checked", "editable", "focusable", "focused", "showing")


# ---- finding objects ----


def aplicacion(pid):
    """The application object of process `pid` on the bus, or None."""
    escritorio = Atspi.get_desktop(0)
    escritorio.clear_cache()
    for i in range(escritorio.get_child_count()):
        app = escritorio.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def ventana_de(app, nombre):
    """The application's shown top-level object (frame, dialog, alert) named
    `nombre`, or None."""
    for i in range(app.get_child_count()):
        hijo = app.get_child_at_index(i)
        if hijo is not None and hijo.get_name() == nombre and "showing" in estados(hijo):
            return hijo
    return None


def recorrer(o, nivel=0):
    """(object, depth) of o and everything below it, depth first."""
    if o is None:
        return
    _fresco(o)
    yield o, nivel
    for i in range(o.get_child_count()):
        yield from recorrer(o.get_child_at_index(i), nivel + 1)


def objetos(raiz, rol=None, nombre=None):
    """The objects from raiz down with that role (an Atspi.Role) and name (a
    string, or a compiled re that matches the whole name), depth first; None
    asks for any."""

    def coincide(o):
        if rol is not None and o.get_role() != rol:
            return False
        if nombre is None:
            return True
        n = o.get_name()
        return nombre.fullmatch(n) is not None if isinstance(nombre, re.Pattern) else n == nombre

    return [o for o, _ in recorrer(raiz) if coincide(o)]


def enfocado(raiz):
    """The object from raiz down that has the keyboard focus, or None."""
    return next((o for o, _ in recorrer(raiz) if "focused" in estados(o)), None)


def objeto_en(raiz, x, y, rol=None):
    """The innermost object from raiz down (of that role) at screen position
    x, y, or None."""
    encontrado = None
    for o, _ in recorrer(raiz):
        if rol is not None and o.get_role() != rol:
            continue
        r = extension(o)
        if r is not None and r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]:
            encontrado = o
    return encontrado


# ---- reading one object ----


def _fresco(o):
    # libatspi caches what it read; the program changes it under the test.
    try:
        o.clear_cache()
    except AttributeError:
        pass
    return o


def rol(o):
    """The object's role, an Atspi.Role (compare it with Rol.LABEL, ...)."""
    return o.get_role()


def nombre_rol(r):
    """A role's name for people ("label"), as this libatspi words it."""
    return Atspi.role_get_name(r)


def nombre_de(o):
    return _fresco(o).get_name()


def estados(o):
    """The states of ESTADOS the object has, as a set of names."""
    s = _fresco(o).get_state_set()
    nombres = {e for e in ESTADOS if s.contains(getattr(Atspi.StateType, e.upper()))}
    if o.get_role() == Rol.RADIO_BUTTON:
        nombres.discard("checkable")
    return nombres


def texto(o):
    """The object's text (an entry field's contents), or None if it has none."""
    t = _fresco(o).get_text_iface()
    return None if t is None else Atspi.Text.get_text(t, 0, Atspi.Text.get_character_count(t))


def valor(o):
    """(current, minimum, maximum) of a progress bar or slider, or None."""
    v = _fresco(o).get_value_iface()
    if v is None:
        return None
    return Atspi.Value.get_current_value(v), Atspi.Value.get_minimum_value(v), Atspi.Value.get_maximum_value(v)


def acciones(o):
    """The names of the object's actions (Press, Toggle, SetFocus)."""
    a = o.get_action_iface()
    return [] if a is None else [Atspi.Action.get_action_name(a, i) for i in range(Atspi.Action.get_n_actions(a))]


def accion(o, que):
    """Does the action `que` on the object, as assistive technology would."""
    nombres = acciones(o)
    if que not in nombres:
        raise Fallo(f"the {nombre_rol(rol(o))} {nombre_de(o)!r} offers no {que} (only {nombres})")
    if not Atspi.Action.do_action(o.get_action_iface(), nombres.index(que)):
        raise Fallo(f"the {nombre_rol(rol(o))} {nombre_de(o)!r} refused {que}")


def relaciones(o):
    """[(relation nick, target name)], e.g. ("labelled-by", "Unidad Calor")."""
    return [(r.get_relation_type().value_nick, r.get_target(i).get_name())
            for r in o.get_relation_set() for i in range(r.get_n_targets())]


def extension(o):
    """The object's rectangle (x, y, w, h) on the screen, or None."""
    c = o.get_component_iface()
    if c is None:
        return None
    r = Atspi.Component.get_extents(c, Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def linea(o, con_rol=True):
    """role 'name' [states] text='...' value=V/MIN..MAX actions=a,b relation->'target',
    with only the parts the object has.

    The role is libatspi's name for it, for people to read; con_rol=False
    leaves it out, for a comparison that takes the role as an Atspi.Role.
    """
    partes = [nombre_rol(rol(o))] if con_rol else []
    partes += [repr(nombre_de(o)), "[" + ",".join(e for e in ESTADOS if e in estados(o)) + "]"]
    t = texto(o)
    if t is not None:
        partes.append("text=" + repr(t))
    v = valor(o)
    if v is not None:
        partes.append("value=%g/%g..%g" % v)
    if acciones(o):
        partes.append("actions=" + ",".join(acciones(o)))
    partes += ["%s->%r" % r for r in relaciones(o)]
    return " ".join(partes)


# ---- the command ----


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


def hacer(app, papel, nombre, que):
    o = next(iter(objetos(app, getattr(Rol, papel), nombre)), None)
    if o is None:
        sys.exit(f"no {papel} named {nombre!r}")
    try:
        accion(o, que)
    except Fallo as e:
        sys.exit(str(e))


def main():
    # As in pytest.ini: the interface getters are marked deprecated.
    warnings.filterwarnings("ignore", r"Atspi\.", DeprecationWarning)
    orden, pid = sys.argv[1], int(sys.argv[2])
    if orden == "escuchar":
        escuchar(pid, float(sys.argv[3]))
    elif orden in ("arbol", "accion"):
        app = aplicacion(pid)
        if app is None:
            sys.exit(f"no application with pid {pid} on the accessibility bus")
        if orden == "arbol":
            for o, nivel in recorrer(app):
                print("  " * nivel + linea(o))
        else:
            hacer(app, *sys.argv[3:6])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
