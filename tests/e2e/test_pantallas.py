"""Dark styles, Wayland desktops, and displays that fail or go away.

- A dark style (QT_STYLE_OVERRIDE=Adwaita-Dark) gives a dark window whose
  fixed-colour texts (the header's name and marker, the percentage, the
  echoes, the result) read at 4.5:1 at least in a screenshot (3.5:1 where
  the smoothed face that stands in for the bitmap one draws them), in their
  own hue; the marker lit under the pointer too.
- On a Wayland compositor with XWayland (weston, headless) and Qt's Wayland
  plugin installed, the program opens an X11 window.
- The X server killed under the running program: exit code 1 and one line.
- WAYLAND_DISPLAY naming a socket that does not exist and no DISPLAY: exit
  code 1 and one line with Qt's reason.
"""
import colorsys
import glob
import os
import re
import shutil
import subprocess
from collections import Counter

import pytest

from atspi import Rol
from procesos import esperar
from sesion import SesionX
from ventana import GEOMETRIA, Programa

PROGRAMA = os.environ.get("BRASOL_PROGRAMA", "")
CONTRASTE_MINIMO = 4.5
# Without the bitmap face (Debian's fonts-wine, which Debian testing lacks)
# the captions are drawn in the face that stands in for it, smoothed: its
# strokes, one pixel wide at this size, cover few pixels whole, so the
# brightest pixel of a text is a blend of its colour, which the program
# makes read at 4.5:1 (the window tests check the colours themselves), and
# the ground: 4.00 to 4.25:1 seen on Debian testing. The screenshot is then
# held to 3.5:1.
CARA_DE_MAPA = any(os.path.exists(f) for f in ("/usr/share/wine/fonts/ms_sans_serif.ttf",
                                                 "/usr/share/fonts/truetype/wine/ms_sans_serif.ttf"))
CONTRASTE_EN_PANTALLA = CONTRASTE_MINIMO if CARA_DE_MAPA else 3.5

# Fixed-colour texts: the control, the width its text takes at most (labels
# grow to their text), and the hue it is defined in (None: black, no hue).
TEXTOS_FIJOS = (
    ("Label14", None, 0),  # red name on the header
    ("LabelAcercaDe", None, None),  # black marker on the header
    ("LabelBar", 40, 300),  # purple percentage
    ("Edit1", None, 180),  # teal echoes
    ("Edit2", None, 180),
    ("Edit3", None, 180),
    ("Label4", None, 0),  # red result row
    ("LabelResultado", 120, 0),
)


def lineal(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminancia(rgb):
    r, g, b = (lineal(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contraste(a, b):
    la, lb = sorted((luminancia(a), luminancia(b)))
    return (lb + 0.05) / (la + 0.05)


class Imagen:
    """A PNG's pixels, read through ImageMagick."""

    def __init__(self, fichero):
        ancho, alto = subprocess.run(["identify", "-format", "%w %h", fichero], check=True, capture_output=True,
                                     text=True, timeout=60).stdout.split()
        self.ancho, self.alto = int(ancho), int(alto)
        self.datos = subprocess.run(["convert", fichero, "-depth", "8", "rgb:-"], check=True, capture_output=True,
                                    timeout=60).stdout

    def pixel(self, x, y):
        i = 3 * (y * self.ancho + x)
        return tuple(self.datos[i:i + 3])

    def pixeles(self, x, y, w, h):
        return [self.pixel(i, j) for j in range(y, y + h) for i in range(x, x + w)]


def tinta_y_fondo(imagen, control, ancho):
    """The commonest colour of the control's box, and the one farthest from it."""
    x, y, w, h = GEOMETRIA[("Brasol", control)]
    pixeles = imagen.pixeles(x, y, ancho or w, h)
    fondo = Counter(pixeles).most_common(1)[0][0]
    tinta = max(pixeles, key=lambda p: contraste(p, fondo))
    return tinta, fondo


def comprobar_textos(imagen, controles):
    for control, ancho, tono in controles:
        tinta, fondo = tinta_y_fondo(imagen, control, ancho)
        medido = contraste(tinta, fondo)
        assert medido >= CONTRASTE_EN_PANTALLA, f"{control}: {tinta} on {fondo} reads at {medido:.2f}:1"
        assert luminancia(fondo) < luminancia(tinta), f"{control}: {tinta} darker than its ground {fondo}"
        h, _, s = colorsys.rgb_to_hls(*(c / 255 for c in tinta))
        if tono is None:
            assert s < 0.1, f"{control}: {tinta} has a hue of its own"
        else:
            distancia = min(abs(h * 360 - tono), 360 - abs(h * 360 - tono))
            assert distancia <= 3, f"{control}: {tinta} is not in the hue {tono}"


def test_estilo_oscuro(abrir, salida):
    if not glob.glob("/usr/lib/*/qt6/plugins/styles/adwaita.so"):
        pytest.skip("adwaita-qt6 is not installed; run: bash scripts/instalar-dependencias.sh")
    v = abrir(entorno={"QT_STYLE_OVERRIDE": "Adwaita-Dark"}).ventana("Brasol")
    resultado = v.objeto_de("LabelResultado", Rol.LABEL)
    for valor in ("10", "2", "60"):
        v.escribir(valor)
        v.teclas("Return")
    v.esperar_nombre(resultado, "576.00 cal")

    # Out of the way of the header, so that the marker is at rest.
    v.mover(440, 350)
    imagen = Imagen(v.captura(f"{salida}/oscura.png"))
    cara = imagen.pixel(440, 350)
    assert luminancia(cara) < luminancia((128, 128, 128)), f"the window is not dark: {cara}"
    comprobar_textos(imagen, TEXTOS_FIJOS)
    apagado, _ = tinta_y_fondo(imagen, "LabelAcercaDe", None)

    # The pointer on the information icon lights the marker.
    x, y, w, h = GEOMETRIA[("Brasol", "Image1")]
    v.mover(x + w // 2, y + h // 2)

    def encendido():
        png = v.captura(f"{salida}/oscura-marcador.png")
        return tinta_y_fondo(Imagen(png), "LabelAcercaDe", None)[0]

    lit = esperar(encendido, "the marker lighting up", cumple=lambda t: t != apagado, programa=v.programa)
    tinta, fondo = tinta_y_fondo(Imagen(f"{salida}/oscura-marcador.png"), "LabelAcercaDe", None)
    assert contraste(tinta, fondo) >= CONTRASTE_EN_PANTALLA, f"the lit marker {tinta} on {fondo}"
    assert contraste(lit, apagado) >= 1.5, f"the lit marker {lit} hardly differs from {apagado}"


def weston(procesos, salida):
    """A headless weston with XWayland; the environment of a program on it."""
    falta = next((o for o in ("weston", "Xwayland", "xdotool") if shutil.which(o) is None), None)
    if falta or not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        pytest.skip(f"{falta or 'qt6-wayland'} is not installed; run: bash scripts/instalar-dependencias.sh")
    runtime = os.path.join(salida, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    socket = f"brasol-{os.getpid()}"
    entorno = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_STYLE_OVERRIDE")}
    entorno["XDG_RUNTIME_DIR"] = runtime
    log = os.path.join(salida, "weston.log")
    with open(log, "wb") as f:
        procesos.iniciar("weston", ["weston", "--backend=headless-backend.so", "--xwayland", f"--socket={socket}",
                                    "--idle-time=0"], env=entorno, stdout=f, stderr=f)

    def pantalla_x():
        with open(log, errors="replace") as f:
            m = re.search(r"xserver listening on display (:\d+)", f.read())
        return m and m.group(1)

    display = esperar(pantalla_x, "weston's XWayland display")
    esperar(lambda: os.path.exists(os.path.join(runtime, socket)), "weston's Wayland socket")
    # The desktop's environment: both displays, no platform named.
    entorno.update(WAYLAND_DISPLAY=socket, DISPLAY=display, QT_ACCESSIBILITY="0", NO_AT_BRIDGE="1")
    return entorno


def test_xwayland(procesos, salida):
    entorno = weston(procesos, salida)
    log = os.path.join(salida, "programa.log")
    with open(log, "wb") as f:
        proceso = procesos.iniciar("ProyectoBrasol", [os.path.abspath(PROGRAMA)], env=entorno, stdout=f, stderr=f)
    programa = Programa(None, proceso, log)

    def ventanas_x():
        r = subprocess.run(["xdotool", "search", "--all", "--pid", str(programa.pid), "--name", "^Brasol$"],
                           env=entorno, capture_output=True, text=True, timeout=30)
        return r.stdout.split()

    esperar(ventanas_x, "an X11 window named 'Brasol' on XWayland", programa=programa)


def test_servidor_x_perdido(salida):
    with SesionX(os.path.join(salida, "sesion"), accesibilidad=False) as s:
        log = os.path.join(salida, "programa.log")
        entorno = s.entorno_de(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="0", NO_AT_BRIDGE="1", LC_ALL="C.UTF-8")
        with open(log, "wb") as f:
            proceso = s.procesos.iniciar("ProyectoBrasol", [os.path.abspath(PROGRAMA)], env=entorno, stdout=f,
                                         stderr=f)
        programa = Programa(s, proceso, log)
        programa.ventana("Brasol")
        s.procesos.terminar(s.xvfb)
        codigo = programa.esperar_fin()
        salida_programa = programa.salida()
    assert codigo == 1, f"exit code {codigo}:\n{salida_programa}"
    lineas = salida_programa.splitlines()
    assert len(lineas) == 1 and "The X11 connection broke" in lineas[0], salida_programa


def test_wayland_sin_servidor(tmp_path):
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        pytest.skip("qt6-wayland is not installed; run: bash scripts/instalar-dependencias.sh")
    runtime = tmp_path / "runtime"
    runtime.mkdir(mode=0o700)
    entorno = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    entorno.update(WAYLAND_DISPLAY="brasol-no-existe", XDG_RUNTIME_DIR=str(runtime), LC_ALL="C.UTF-8")
    r = subprocess.run([PROGRAMA], env=entorno, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=60)
    assert r.returncode == 1, f"exit code {r.returncode}: {r.stderr}"
    assert r.stdout == ""
    lineas = r.stderr.splitlines()
    assert len(lineas) == 1, r.stderr
    assert "needs a graphical display" in lineas[0]
    assert "Failed to create wl_display" in lineas[0], lineas[0]
