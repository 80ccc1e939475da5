"""The program under test and its windows, as a person and a screen reader meet them.

Programa is one run of the executable in a SesionX: its exit code, its
output log, and ventana(nombre), which waits for a window of it with that
exact caption. Ventana drives that window with xdotool through the X server
(keys, typing, clicks at client positions), reads its geometry with
python-xlib, and reads the program's objects over AT-SPI (python3-gi,
gi.repository.Atspi): names, texts, states, values and actions, the way a
screen reader reads them.

Client positions are relative to the client window's origin: openbox
reparents the client into a frame, whose decorations marco() gives.
"""
import os
import re
import subprocess

from procesos import ESPERA, Fallo, esperar

AQUI = os.path.dirname(os.path.abspath(__file__))

# The states that tell a person something, in the order the tree shows them.
# A radio button's "checkable" is left out: its role says it already, and Qt
# reports it from 6.8 on only.
ESTADOS = ("checkable", "checked", "editable", "focusable", "focused", "showing")


def geometria(fichero=os.path.join(AQUI, "geometria.txt")):
    """{(window, control): (x, y, w, h)} in client coordinates, containers added up."""
    filas = {}
    with open(fichero, encoding="utf-8") as f:
        for linea in f:
            partes = linea.split()
            if partes and not partes[0].startswith("#"):
                v, c, contenedor, x, y, w, h = partes
                filas[(v, c)] = (contenedor, int(x), int(y), int(w), int(h))
    resultado = {}
    for (v, c), (contenedor, x, y, w, h) in filas.items():
        while contenedor != "-":
            contenedor, dx, dy, _, _ = filas[(v, contenedor)]
            x, y = x + dx, y + dy
        resultado[(v, c)] = (x, y, w, h)
    return resultado


GEOMETRIA = geometria()


def _atspi():
    # Imported late: the accessibility bus is found through the environment
    # (DBUS_SESSION_BUS_ADDRESS), which the session sets first.
    import warnings

    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    warnings.simplefilter("ignore", DeprecationWarning)
    return Atspi


class _Roles:
    """Atspi.Role, imported at the first role asked for: Rol.PUSH_BUTTON.

    Roles are compared as Atspi.Role values, never by their names, which
    change between versions of libatspi ("push button" became "button").
    """

    def __getattr__(self, nombre):
        return getattr(_atspi().Role, nombre)


Rol = _Roles()


def _xlib(display):
    from Xlib import display as xdisplay

    return xdisplay.Display(display)


class Programa:
    """One run of the program; `log` holds its standard output and error."""

    def __init__(self, sesion, proceso, log):
        self.sesion = sesion
        self.proceso = proceso
        self.pid = proceso.pid
        self.log = log

    def vive(self):
        return self.proceso.vive()

    def codigo(self):
        return self.proceso.codigo()

    def salida(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def esperar_fin(self, plazo=None):
        """Waits for the program to end by itself and returns its exit code."""
        esperar(lambda: not self.vive(), "the program ending", plazo=plazo)
        return self.codigo()

    def terminar(self):
        return self.sesion.procesos.terminar(self.proceso)

    def ids(self, nombre):
        """Ids of the shown windows of the program captioned exactly `nombre`."""
        r = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid),
             "--name", "^" + re.escape(nombre) + "$"],
            env=self.sesion.entorno_de(), capture_output=True, text=True, timeout=30)
        return [int(i) for i in r.stdout.split()]

    def ventana(self, nombre, plazo=None, activar=True):
        """Waits for one shown window captioned `nombre`, gives it the focus."""
        ids = esperar(lambda: self.ids(nombre), f"a window named {nombre!r}", plazo=plazo, programa=self)
        if len(ids) != 1:
            raise Fallo(f"more than one window named {nombre!r}: {ids}")
        v = Ventana(self, ids[0], nombre)
        if activar:
            v.activar()
        return v

    def esperar_cierre(self, nombre, plazo=None):
        esperar(lambda: not self.ids(nombre), f"the window {nombre!r} closing", plazo=plazo, programa=self)

    # ---- AT-SPI ----

    def accesible(self, plazo=None):
        """The program's application object on the accessibility bus."""
        Atspi = _atspi()

        def buscar():
            escritorio = Atspi.get_desktop(0)
            escritorio.clear_cache()
            for i in range(escritorio.get_child_count()):
                app = escritorio.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.pid:
                    return app
            return None

        return esperar(buscar, "the program on the accessibility bus", plazo=plazo, programa=self)


def ventanas_de_tipo(entorno, tipo, pid=None):
    """Ids of the shown top-level windows (frames' clients included) whose
    _NET_WM_WINDOW_TYPE is tipo, e.g. "_NET_WM_WINDOW_TYPE_POPUP_MENU"."""
    orden = ["xdotool", "search", "--all", "--onlyvisible", "--name", ""]
    if pid is not None:
        orden[2:2] = ["--pid", str(pid)]
    r = subprocess.run(orden, env=entorno, capture_output=True, text=True, timeout=30)
    d = _xlib(entorno["DISPLAY"])
    try:
        atomo = d.intern_atom("_NET_WM_WINDOW_TYPE")
        encontradas = []
        for i in r.stdout.split():
            try:
                p = d.create_resource_object("window", int(i)).get_full_property(atomo, 0)
            except Exception:  # noqa: BLE001 - the window went away meanwhile
                continue
            if p is not None and any(d.get_atom_name(a) == tipo for a in p.value):
                encontradas.append(int(i))
        return encontradas
    finally:
        d.close()


class Ventana:
    """One top-level window of a Programa: keys, clicks, geometry, AT-SPI."""

    def __init__(self, programa, id, nombre):
        self.programa = programa
        self.id = id
        self.nombre = nombre
        self.entorno = programa.sesion.entorno_de()

    def _xdotool(self, *args, timeout=60):
        r = subprocess.run(["xdotool", *args], env=self.entorno, capture_output=True, text=True, timeout=timeout)
        if r.returncode != 0:
            raise Fallo(f"xdotool {' '.join(args)} failed: {r.stderr.strip()}")
        return r.stdout.strip()

    # ---- focus, keys and the mouse ----

    def activa(self):
        """True if this window is the active one and has the keyboard focus."""
        try:
            return (self._xdotool("getactivewindow", timeout=10) == str(self.id)
                    and self._xdotool("getwindowfocus", timeout=10) == str(self.id))
        except Fallo:
            return False

    def activar(self):
        def intentar():
            if self.activa():
                return True
            subprocess.run(["xdotool", "windowactivate", "--sync", str(self.id)], env=self.entorno,
                           capture_output=True, timeout=5)
            return self.activa()

        esperar(intentar, f"the window {self.nombre!r} getting the keyboard focus", programa=self.programa)

    def teclas(self, *teclas, activar=True):
        """Presses keys (xdotool syntax: Return, shift+Tab, alt+F4, KP_Enter)."""
        if activar:
            self.activar()
        self._xdotool("key", "--delay", "80", *teclas)

    def escribir(self, texto):
        """Types the text into the focused control."""
        self.activar()
        self._xdotool("type", "--delay", "80", "--", texto)

    def clic(self, x, y, boton=1):
        """Clicks at client position x, y."""
        self.activar()
        ox, oy = self.origen()
        self.clic_en_pantalla(ox + x, oy + y, boton)

    def clic_en_pantalla(self, x, y, boton=1):
        self._xdotool("mousemove", "--sync", str(x), str(y))
        self._xdotool("click", str(boton))

    def mover(self, x, y):
        """Moves the pointer to client position x, y."""
        ox, oy = self.origen()
        self._xdotool("mousemove", "--sync", str(ox + x), str(oy + y))

    def arrastrar(self, desde, hasta, pasos=10):
        """Drags with the left button between two screen positions, in steps."""
        (x0, y0), (x1, y1) = desde, hasta
        self._xdotool("mousemove", "--sync", str(x0), str(y0), "mousedown", "1")
        for i in range(1, pasos + 1):
            self._xdotool("mousemove", "--sync", str(x0 + (x1 - x0) * i // pasos), str(y0 + (y1 - y0) * i // pasos))
        self._xdotool("mouseup", "1")

    def clic_caja_cerrar(self):
        """Clicks the close box of the title bar: the theme's title layout ends
        in it, a square as high as the title bar at the frame's right edge."""
        self.activar()
        (x, y), (w, _), (_, derecho, arriba, _) = self.origen(), self.tamano(), self.marco()
        self.clic_en_pantalla(x + w + derecho - arriba // 2 - 1, y - arriba // 2)

    def clic_control(self, control, ventana="Brasol"):
        """Clicks the middle of a control named in geometria.txt."""
        x, y, w, h = GEOMETRIA[(ventana, control)]
        self.clic(x + w // 2, y + h // 2)

    def clic_objeto(self, objeto):
        """Clicks the middle of an accessible object, where it is on the screen."""
        Atspi = _atspi()
        r = Atspi.Component.get_extents(objeto, Atspi.CoordType.SCREEN)
        self.activar()
        self.clic_en_pantalla(r.x + r.width // 2, r.y + r.height // 2)

    # ---- geometry (python-xlib) ----

    def _x(self, hacer):
        d = _xlib(self.entorno["DISPLAY"])
        try:
            return hacer(d, d.create_resource_object("window", self.id))
        finally:
            d.close()

    def origen(self):
        """Screen position of the client area's top left corner."""
        def leer(d, w):
            c = d.screen().root.translate_coords(w, 0, 0)
            return c.x, c.y

        return self._x(leer)

    def tamano(self):
        """Client area size (w, h)."""
        return self._x(lambda d, w: (lambda g: (g.width, g.height))(w.get_geometry()))

    def propiedad(self, nombre):
        """Values of an X property of the window (e.g. WM_TRANSIENT_FOR), or None."""
        def leer(d, w):
            p = w.get_full_property(d.intern_atom(nombre), 0)
            return None if p is None else list(p.value)

        return self._x(leer)

    def tipos(self):
        """Names of the window's _NET_WM_WINDOW_TYPE atoms."""
        def leer(d, w):
            p = w.get_full_property(d.intern_atom("_NET_WM_WINDOW_TYPE"), 0)
            return [d.get_atom_name(a) for a in (p.value if p else [])]

        return self._x(leer)

    def pistas(self):
        """WM_NORMAL_HINTS: the object with min_width, max_width and so on."""
        return self._x(lambda d, w: w.get_wm_normal_hints())

    def marco(self):
        """Openbox's decorations (left, right, top, bottom), title bar in top."""
        valores = self.propiedad("_NET_FRAME_EXTENTS")
        if not valores or len(valores) != 4:
            raise Fallo(f"window {self.id} has no frame: {valores}")
        return tuple(int(v) for v in valores)

    def rectangulo_marco(self):
        """Screen rectangle (x, y, w, h) of the window with its frame."""
        (x, y), (w, h), (i, d, a, b) = self.origen(), self.tamano(), self.marco()
        return x - i, y - a, w + i + d, h + a + b

    def pantalla(self):
        """Size (w, h) of the screen."""
        return self._x(lambda d, w: (d.screen().width_in_pixels, d.screen().height_in_pixels))

    def captura(self, fichero):
        """The window's picture into a PNG file (ImageMagick's import)."""
        subprocess.run(["import", "-window", str(self.id), fichero], env=self.entorno, check=True,
                       capture_output=True, timeout=60)
        return fichero

    # ---- what a screen reader reads (AT-SPI) ----

    def raiz(self):
        """The window's accessible object (frame, dialog, alert)."""
        app = self.programa.accesible()

        def buscar():
            for i in range(app.get_child_count()):
                hijo = app.get_child_at_index(i)
                if hijo is not None and hijo.get_name() == self.nombre and estados(hijo) >= {"showing"}:
                    return hijo
            return None

        return esperar(buscar, f"the window {self.nombre!r} on the accessibility bus", programa=self.programa)

    def objetos(self, rol=None, nombre=None):
        """The accessible objects of the window with that role and name, depth first."""
        return [o for o, _ in recorrer(self.raiz()) if _coincide(o, rol, nombre)]

    def objeto(self, rol=None, nombre=None, plazo=None):
        """Waits for the first object with that role and name (a string or a compiled re)."""
        return esperar(lambda: next(iter(self.objetos(rol, nombre)), None),
                       f"a {nombre_rol(rol) if rol is not None else 'object'} named {nombre!r} in {self.nombre!r}",
                       plazo=plazo, programa=self.programa)

    def objeto_en(self, x, y, rol=None):
        """The innermost object (of that role) at client position x, y."""
        Atspi = _atspi()
        ox, oy = self.origen()
        px, py = ox + x, oy + y
        encontrado = None
        for o, _ in recorrer(self.raiz()):
            if rol is not None and o.get_role() != rol:
                continue
            c = o.get_component_iface()
            r = Atspi.Component.get_extents(c, Atspi.CoordType.SCREEN) if c is not None else None
            if r is not None and r.x <= px < r.x + r.width and r.y <= py < r.y + r.height:
                encontrado = o
        return encontrado

    def objeto_de(self, control, rol=None, ventana=None):
        """The object drawn where geometria.txt puts a control (its top left pixel)."""
        x, y, _, _ = GEOMETRIA[(ventana or self.nombre, control)]
        return esperar(lambda: self.objeto_en(x + 1, y + 1, rol), f"the object of {control}",
                       programa=self.programa)

    def enfocado(self):
        """The object that has the keyboard focus, or None."""
        return next((o for o, _ in recorrer(self.raiz()) if "focused" in estados(o)), None)

    def esperar_foco(self, rol, nombre, plazo=None):
        """Waits until the object with the keyboard focus has that role and name."""
        def foco():
            o = self.enfocado()
            return None if o is None else (o.get_role(), o.get_name())

        return esperar(foco, f"the focus on the {nombre_rol(rol)} {nombre!r}", cumple=lambda f: f == (rol, nombre),
                       plazo=plazo, programa=self.programa)

    def arbol(self):
        """The window's tree as text, one object a line (see linea())."""
        return "\n".join("  " * nivel + linea(o) for o, nivel in recorrer(self.raiz()))

    def filas(self):
        """The window's tree as (depth, role, the rest of linea() after the role)."""
        return [(nivel, rol(o), linea(o, con_rol=False)) for o, nivel in recorrer(self.raiz())]

    def accion(self, objeto, que):
        """Does the action `que` (Press, Toggle, SetFocus) on the object."""
        accion(objeto, que)

    def esperar_nombre(self, objeto, esperado, que=None, plazo=None):
        """Waits until the object is named `esperado` (a label's text, for one)."""
        return esperar(lambda: nombre_de(objeto), que or f"the {nombre_rol(rol(objeto))} being named {esperado!r}",
                       cumple=lambda n: n == esperado, plazo=plazo, programa=self.programa)

    def esperar_valor(self, objeto, esperado, que=None, plazo=None):
        """Waits until a progress bar's (value, minimum, maximum) is `esperado`."""
        que = que or f"the {nombre_rol(rol(objeto))} {nombre_de(objeto)!r} at {esperado}"
        return esperar(lambda: valor(objeto), que, cumple=lambda v: v == tuple(float(x) for x in esperado),
                       plazo=plazo, programa=self.programa)

    def esperar_texto(self, objeto, esperado, que=None, plazo=None):
        """Waits until the object's text is `esperado`."""
        return esperar(lambda: texto(objeto), que or f"the text of {nombre_de(objeto)!r} being {esperado!r}",
                       cumple=lambda t: t == esperado, plazo=plazo, programa=self.programa)


# ---- reading one accessible object ----


def recorrer(o, nivel=0):
    """(object, depth) of o and everything below it, depth first."""
    if o is None:
        return
    try:
        o.clear_cache()
    except AttributeError:
        pass
    yield o, nivel
    for i in range(o.get_child_count()):
        yield from recorrer(o.get_child_at_index(i), nivel + 1)


def _coincide(o, rol, nombre):
    if rol is not None and o.get_role() != rol:
        return False
    if nombre is None:
        return True
    n = o.get_name()
    return nombre.fullmatch(n) is not None if isinstance(nombre, re.Pattern) else n == nombre


def _fresco(o):
    # Atspi caches what it read; the program changes it under the test.
    try:
        o.clear_cache()
    except AttributeError:
        pass
    return o


def nombre_de(o):
    return _fresco(o).get_name()


def rol(o):
    """The object's role, an Atspi.Role (compare it with Rol.LABEL, ...)."""
    return o.get_role()


def nombre_rol(r):
    """A role's name for people ("label"), as this libatspi words it."""
    return _atspi().role_get_name(r)


# The interfaces' methods are called through their interface
# (Atspi.Text.get_text(o, ...)): libatspi 2.56 also gives Atspi.Accessible
# a get_text() of its own, which o.get_text() would call.


def estados(o):
    """The states of ESTADOS the object has, as a set of names."""
    Atspi = _atspi()
    s = _fresco(o).get_state_set()
    nombres = {e for e in ESTADOS if s.contains(getattr(Atspi.StateType, e.upper()))}
    if o.get_role() == Atspi.Role.RADIO_BUTTON:
        nombres.discard("checkable")
    return nombres


def texto(o):
    """The object's text (an entry field's contents), or None if it has none."""
    Atspi = _atspi()
    t = _fresco(o).get_text_iface()
    return None if t is None else Atspi.Text.get_text(t, 0, Atspi.Text.get_character_count(t))


def valor(o):
    """(current, minimum, maximum) of a progress bar or slider, or None."""
    Atspi = _atspi()
    v = _fresco(o).get_value_iface()
    if v is None:
        return None
    return Atspi.Value.get_current_value(v), Atspi.Value.get_minimum_value(v), Atspi.Value.get_maximum_value(v)


def acciones(o):
    Atspi = _atspi()
    a = o.get_action_iface()
    return [] if a is None else [Atspi.Action.get_action_name(a, i) for i in range(Atspi.Action.get_n_actions(a))]


def accion(o, que):
    Atspi = _atspi()
    a = o.get_action_iface()
    nombres = acciones(o)
    if que not in nombres:
        raise Fallo(f"the {nombre_rol(rol(o))} {nombre_de(o)!r} offers no {que} (only {nombres})")
    if not Atspi.Action.do_action(a, nombres.index(que)):
        raise Fallo(f"the {nombre_rol(rol(o))} {nombre_de(o)!r} refused {que}")


def relaciones(o):
    """[(relation nick, target name)], e.g. ("labelled-by", "Unidad Calor")."""
    return [(r.get_relation_type().value_nick, r.get_target(i).get_name())
            for r in o.get_relation_set() for i in range(r.get_n_targets())]


def linea(o, con_rol=True):
    """role 'name' [states] text='...' value=V/MIN..MAX actions=a,b relation->'target'.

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


__all__ = ["ESPERA", "Fallo", "Programa", "Ventana", "GEOMETRIA", "Rol", "esperar", "estados", "texto", "valor",
           "acciones", "accion", "relaciones", "linea", "recorrer", "nombre_de", "rol", "nombre_rol"]
