"""Hints: the pointer resting on a control shows the hint of the control or of
the nearest container that has one, in a tool tip read over AT-SPI."""
import pytest

from atspi import Rol, nombre_de, objetos
from procesos import esperar
from ventana import GEOMETRIA


def tool_tip(programa):
    # A shown tool tip is one more top-level object of the application.
    pistas = objetos(programa.accesible(), Rol.TOOL_TIP)
    return nombre_de(pistas[0]) if pistas else None


@pytest.mark.parametrize("control, pista", [
    ("RadioButtonKcal", "Seleccionar unidad Calor"),  # "Kcal", the hint of GroupBoxQ
    ("BNuevosDatos", "Borrar"),
    ("BSalir", "Salir Programa Brasol"),
])
def test_pista(brasol, control, pista):
    x, y, w, h = GEOMETRIA[("Brasol", control)]
    intento = [0]

    def leer():
        # Qt takes the first position in a window as the entry and only a
        # further move as a move, so the pointer comes to rest in two steps;
        # a hint that hid itself comes back after the pointer has left.
        if intento[0] % 50 == 0:
            if intento[0]:
                brasol.mover_en_pantalla(0, 0)
            brasol.mover(x + w // 2 - 2, y + h // 2 - 2)
            brasol.mover(x + w // 2, y + h // 2)
        intento[0] += 1
        return tool_tip(brasol.programa)

    esperar(leer, f"the hint {pista!r}", cumple=lambda t: t == pista, programa=brasol.programa)
