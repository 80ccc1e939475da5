"""The about box: a click on the information icon opens "información",
centred on the screen with "Voltaria" on its first line. While it is open the
main window takes neither the focus, not even for a moment, nor keys; Esc
and Enter do not close the box, Alt+F4 does and the program goes on; shown
again, it comes back where the user last left it."""
import re

from atspi import Rol, texto, valor
from procesos import esperar
from ventana import GEOMETRIA

TITULO = "información"


def abrir_acerca_de(principal):
    principal.clic_control("Image1")
    return principal.programa.ventana(TITULO)


def focos_en(ventana, hacer, hasta):
    """The keyboard focus arriving at the window's client while hacer() runs
    and until hasta() holds: the detail of every FocusIn it is sent, those
    that only follow the pointer left out."""
    from Xlib import X
    from Xlib import display as xdisplay

    d = xdisplay.Display(ventana.entorno["DISPLAY"])
    try:
        d.create_resource_object("window", ventana.id).change_attributes(event_mask=X.FocusChangeMask)
        d.sync()
        hacer()
        esperar(hasta, "the window's focus to settle")
        d.sync()
        llegadas = []
        while d.pending_events():
            e = d.next_event()
            if e.type == X.FocusIn and e.window.id == ventana.id and e.detail not in (
                    X.NotifyPointer, X.NotifyPointerRoot, X.NotifyDetailNone):
                llegadas.append(e.detail)
        return llegadas
    finally:
        d.close()


def test_acercade(brasol, salida):
    programa = brasol.programa
    caja = abrir_acerca_de(brasol)
    caja.captura(f"{salida}/acerca-de.png")
    assert caja.tamano() == GEOMETRIA[("AcercaDe", "Cliente")][2:]
    caja.objeto(Rol.LABEL, "Voltaria")

    # Centred on the screen. Across, the frame's middle is within two pixels
    # of the screen's. Down, Qt places the frame's corner where the box
    # without its decorations would be centred (it does not know their size
    # before the first showing), so the middle may lie up to half the
    # decorations' height lower.
    x, y, w, h = caja.rectangulo_marco()
    _, _, arriba, abajo = caja.marco()
    ancho, alto = caja.pantalla()
    assert -4 <= 2 * x + w - ancho <= 4
    assert -4 <= 2 * y + h - alto <= arriba + abajo + 4

    # The main window is disabled: asking the window manager to activate it,
    # or clicking the first field where the box does not cover it, leaves the
    # box active, and what is typed then reaches nothing.
    brasol.pedir_activacion()
    ex, ey, ew, _ = GEOMETRIA[("Brasol", "Edit1")]
    ox, oy = brasol.origen()
    punto = next(((ox + px, oy + ey + 16) for px in range(ex + 4, ex + ew - 4, 8)
                  if not (x <= ox + px < x + w and y <= oy + ey + 16 < y + h)), None)
    assert punto is not None, "the about box covers the whole first entry field"
    # The click goes to the window manager alone: Qt does not hand the main
    # window the focus (which a screen reader would hear leave the box and
    # come back, and which stayed there when the box was still appearing).
    def clic_y_teclas():
        brasol.clic_en_pantalla(*punto)
        brasol.escribir("123", activar=False)
        brasol.teclas("Return", activar=False)

    llegadas = focos_en(brasol, clic_y_teclas, caja.activa)
    assert not llegadas, f"the main window took the keyboard focus: FocusIn {llegadas}"
    assert caja.activa(), "the main window took the focus from the about box"

    # Esc and Enter in the box do nothing; Alt+F4 closes it and the program
    # goes on. The box's closing is what Alt+F4 waits for, so Esc and Enter
    # have been handled by then.
    caja.teclas("Escape", "Return")
    caja.teclas("alt+F4")
    programa.esperar_cierre(TITULO)
    assert programa.vive()
    assert texto(brasol.objeto(Rol.TEXT, re.compile(r"Resistencia R, Ohms, .*"))) == ""
    assert valor(brasol.objeto(Rol.PROGRESS_BAR, "Estado Introducción de datos"))[0] == 0

    # Shown again, it is where it was; dragged by its title bar 100 pixels up
    # and left, closed and shown again, it comes back at the new place.
    caja = abrir_acerca_de(brasol)
    assert caja.rectangulo_marco()[:2] == (x, y)
    inicio = (x + 40, y + arriba // 2)
    caja.arrastrar(inicio, (inicio[0] - 100, inicio[1] - 100))
    esperar(lambda: caja.rectangulo_marco()[:2], "the box following the drag",
            cumple=lambda p: p == (x - 100, y - 100))
    caja.teclas("alt+F4")
    programa.esperar_cierre(TITULO)
    caja = abrir_acerca_de(brasol)
    assert caja.rectangulo_marco()[:2] == (x - 100, y - 100)
    caja.teclas("alt+F4")
    programa.esperar_cierre(TITULO)

    brasol.clic_control("Edit1")
    brasol.teclas("Escape")
    assert programa.esperar_fin() == 0
