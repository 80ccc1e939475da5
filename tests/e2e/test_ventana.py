"""The main window: its caption, size and frame, command-line arguments that
change nothing, and every way of closing it."""
import pytest

from procesos import esperar
from ventana import GEOMETRIA, ventanas_de_tipo

TAMANO = GEOMETRIA[("Brasol", "Cliente")][2:]


def test_ventana(brasol):
    # Caption "Brasol", a client area of exactly the design size that the
    # user cannot resize (equal minimum and maximum), inside a frame.
    assert brasol.tamano() == TAMANO
    pistas = brasol.pistas()
    assert (pistas.min_width, pistas.min_height) == TAMANO
    assert (pistas.max_width, pistas.max_height) == TAMANO
    assert brasol.marco()[2] > 0, "the window has no title bar"


def test_argumentos(abrir):
    # Not even the options Qt would read itself when handed the command line:
    # with "-platform offscreen" taken no window would appear.
    p = abrir("uno", "dos tres", "--ayuda", "-platform", "offscreen", "-title", "Otro",
              "-geometry", "200x150+0+0", "-reverse")
    v = p.ventana("Brasol")
    assert v.tamano() == TAMANO
    v.teclas("Escape")
    assert p.esperar_fin() == 0


def test_aviso_de_arranque(sesion, abrir):
    # Started by a launcher that shows a busy cursor until the program's
    # window appears, the program ends that notice with the launcher's token.
    from Xlib import X
    from Xlib import display as xdisplay

    d = xdisplay.Display(sesion.entorno["DISPLAY"])
    try:
        d.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        d.sync()
        tipos = {d.intern_atom("_NET_STARTUP_INFO_BEGIN"), d.intern_atom("_NET_STARTUP_INFO")}
        recibido = bytearray()

        def aviso():
            # Each ClientMessage carries 20 bytes; a NUL ends the text.
            while d.pending_events():
                ev = d.next_event()
                if ev.type == X.ClientMessage and ev.client_type in tipos:
                    recibido.extend(bytes(ev.data[1]))
            return bytes(recibido).split(b"\0")[0].decode() if b"\0" in recibido else None

        p = abrir(entorno={"DESKTOP_STARTUP_ID": "brasol-prueba_TIME0"})
        p.ventana("Brasol")
        assert esperar(aviso, "the start-up notice", programa=p) == "remove: ID=brasol-prueba_TIME0"
    finally:
        d.close()


def _menu_ventana(v):
    # The window menu of the title bar; its last entry is "Close".
    v.teclas("alt+space")
    esperar(lambda: ventanas_de_tipo(v.entorno, "_NET_WM_WINDOW_TYPE_POPUP_MENU"), "the window menu")
    v.teclas("Up", "Return", activar=False)


# Tab order from the start: the three fields, "&Nuevos Datos", "&Salir/ESC".
CIERRES = {
    "esc": lambda v: v.teclas("Escape"),  # the focus starts in the first field
    "alt_f4": lambda v: v.teclas("alt+F4"),
    "caja_cerrar": lambda v: v.clic_caja_cerrar(),
    "menu_ventana": _menu_ventana,
    "clic_salir": lambda v: v.clic_control("BSalir"),
    "alt_s": lambda v: v.teclas("alt+s"),
    "enter_salir": lambda v: v.teclas("Tab", "Tab", "Tab", "Tab", "Return"),
    "espacio_salir": lambda v: v.teclas("Tab", "Tab", "Tab", "Tab", "space"),
}


@pytest.mark.parametrize("modo", CIERRES)
def test_cierre(brasol, modo):
    # Every way of closing the main window ends the program at once with 0.
    CIERRES[modo](brasol)
    assert brasol.programa.esperar_fin() == 0
