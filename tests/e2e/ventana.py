"""The program under test and its windows, as a person and a screen reader meet them.

Programa is one run of the executable in a SesionX: its exit code, its
output log, and ventana(nombre), which waits for a window of it with that
exact caption. Ventana drives that window with xdotool through the X server
(keys, typing, clicks and pointer moves, as a person would), reads its
geometry with python-xlib, and finds the window's objects over AT-SPI
(with atspi.py, which reads one object: its name, text, states, value and
actions), waiting for what the program has yet to show.

Client positions are relative to the client window's origin: openbox
reparents the client into a frame, whose decorations marco() gives.
"""
import os
import re
import subprocess

import atspi
from procesos import Fallo, esperar

AQUI = os.path.dirname(os.path.abspath(__file__))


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
        """Waits for the program's application object on the accessibility bus."""
        return esperar(lambda: atspi.aplicacion(self.pid), "the program on the accessibility bus", plazo=plazo,
                       programa=self)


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


# xdotool's names of the modifiers in a key sequence ("alt+F4"), which it
# presses itself.
MODIFICADORES = {"alt", "ctrl", "control", "shift", "super", "meta"}


def codigos_de_teclas(display, teclas):
    """The key sequences with each key that its keycode reaches without a
    modifier written as that keycode ("alt+F4" -> "alt+70").

    xdotool 3.20160805 reaches a key through the modifiers of the first
    entry of the key type that gives its level; from xkeyboard-config 2.48
    on, the function keys' type starts with an explicit "Alt" (or
    "Control") entry for the first level, so "xdotool key F1" sends Alt+F1
    or Ctrl+F1 and the program never sees a plain F1. A keycode is sent as
    it is, with only the modifiers written before it. The keycodes come
    from the server's keymap; keycodes below 10 keep the name (xdotool
    would read "9" as the digit), as do keys that are not on a key's first
    level (xdotool then finds them as before)."""
    from Xlib import XK

    d = _xlib(display)
    try:
        def codigo(nombre):
            if nombre.lower() in MODIFICADORES:
                return nombre
            simbolo = XK.string_to_keysym(nombre)
            primero = [c for c, nivel in d.keysym_to_keycodes(simbolo) if nivel == 0] if simbolo else []
            return str(min(primero)) if primero and min(primero) >= 10 else nombre

        return ["+".join(codigo(n) for n in t.split("+")) for t in teclas]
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

    def pedir_activacion(self):
        """Asks the window manager to activate the window, as a task bar does,
        and returns at once: for a window that may not take the focus (one
        that a modal box blocks), which activar() would wait for in vain."""
        self._xdotool("windowactivate", str(self.id), timeout=10)

    def teclas(self, *teclas, activar=True):
        """Presses keys (xdotool syntax: Return, shift+Tab, alt+F4, KP_Enter),
        in this window (activated first) or, with activar=False, wherever the
        keyboard focus is."""
        if activar:
            self.activar()
        self._xdotool("key", "--delay", "80", *codigos_de_teclas(self.entorno["DISPLAY"], teclas))

    def escribir(self, texto, activar=True):
        """Types the text into the focused control, as teclas() presses keys."""
        if activar:
            self.activar()
        self._xdotool("type", "--delay", "80", "--", texto)

    def clic(self, x, y, boton=1):
        """Clicks at client position x, y."""
        self.activar()
        ox, oy = self.origen()
        self.clic_en_pantalla(ox + x, oy + y, boton)

    def clic_en_pantalla(self, x, y, boton=1):
        """Clicks at screen position x, y."""
        self.mover_en_pantalla(x, y)
        self._xdotool("click", str(boton))

    def mover(self, x, y):
        """Moves the pointer to client position x, y."""
        ox, oy = self.origen()
        self.mover_en_pantalla(ox + x, oy + y)

    def mover_en_pantalla(self, x, y):
        """Moves the pointer to screen position x, y (0, 0: off the window)."""
        self._xdotool("mousemove", "--sync", str(x), str(y))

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
        x, y, w, h = atspi.extension(objeto)
        self.activar()
        self.clic_en_pantalla(x + w // 2, y + h // 2)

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

    # ---- what a screen reader reads (AT-SPI, through atspi.py) ----

    def raiz(self):
        """Waits for the window's accessible object (frame, dialog, alert)."""
        app = self.programa.accesible()
        return esperar(lambda: atspi.ventana_de(app, self.nombre),
                       f"the window {self.nombre!r} on the accessibility bus", programa=self.programa)

    def objetos(self, rol=None, nombre=None):
        """The accessible objects of the window with that role and name, depth first."""
        return atspi.objetos(self.raiz(), rol, nombre)

    def objeto(self, rol=None, nombre=None, plazo=None):
        """Waits for the first object with that role and name (a string or a compiled re)."""
        que = atspi.nombre_rol(rol) if rol is not None else "object"
        return esperar(lambda: next(iter(self.objetos(rol, nombre)), None),
                       f"a {que} named {nombre!r} in {self.nombre!r}", plazo=plazo, programa=self.programa)

    def objeto_en(self, x, y, rol=None):
        """The innermost object (of that role) at client position x, y."""
        ox, oy = self.origen()
        return atspi.objeto_en(self.raiz(), ox + x, oy + y, rol)

    def objeto_de(self, control, rol=None, ventana=None):
        """Waits for the object drawn where geometria.txt puts a control (its top left pixel)."""
        x, y, _, _ = GEOMETRIA[(ventana or self.nombre, control)]
        return esperar(lambda: self.objeto_en(x + 1, y + 1, rol), f"the object of {control}",
                       programa=self.programa)

    def enfocado(self):
        """The object that has the keyboard focus, or None."""
        return atspi.enfocado(self.raiz())

    def esperar_foco(self, rol, nombre, plazo=None):
        """Waits until the object with the keyboard focus has that role and name."""
        def foco():
            o = self.enfocado()
            return None if o is None else (o.get_role(), o.get_name())

        return esperar(foco, f"the focus on the {atspi.nombre_rol(rol)} {nombre!r}",
                       cumple=lambda f: f == (rol, nombre), plazo=plazo, programa=self.programa)

    def arbol(self):
        """The window's tree as text, one object a line (see atspi.linea())."""
        return "\n".join("  " * nivel + atspi.linea(o) for o, nivel in atspi.recorrer(self.raiz()))

    def filas(self):
        """The window's tree as (depth, role, the rest of atspi.linea() after the role)."""
        return [(nivel, atspi.rol(o), atspi.linea(o, con_rol=False)) for o, nivel in atspi.recorrer(self.raiz())]

    def esperar_nombre(self, objeto, esperado, que=None, plazo=None):
        """Waits until the object is named `esperado` (a label's text, for one)."""
        que = que or f"the {atspi.nombre_rol(atspi.rol(objeto))} being named {esperado!r}"
        return esperar(lambda: atspi.nombre_de(objeto), que, cumple=lambda n: n == esperado, plazo=plazo,
                       programa=self.programa)

    def esperar_valor(self, objeto, esperado, que=None, plazo=None):
        """Waits until a progress bar's (value, minimum, maximum) is `esperado`."""
        que = que or f"the {atspi.nombre_rol(atspi.rol(objeto))} {atspi.nombre_de(objeto)!r} at {esperado}"
        return esperar(lambda: atspi.valor(objeto), que, cumple=lambda v: v == tuple(float(x) for x in esperado),
                       plazo=plazo, programa=self.programa)

    def esperar_texto(self, objeto, esperado, que=None, plazo=None):
        """Waits until the object's text is `esperado`."""
        que = que or f"the text of {atspi.nombre_de(objeto)!r} being {esperado!r}"
        return esperar(lambda: atspi.texto(objeto), que, cumple=lambda t: t == esperado, plazo=plazo,
                       programa=self.programa)
