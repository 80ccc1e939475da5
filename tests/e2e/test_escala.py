"""The program on a scaled screen, as Qt scales it for a desktop at a factor
(QT_SCALE_FACTOR is how Qt takes Xft.dpi on X11 and a compositor's scale on
Wayland): the client area is the design size times the factor, still fixed,
and a calculation typed as a person would shows its result."""
import pytest

from atspi import Rol
from ventana import GEOMETRIA


@pytest.mark.parametrize("factor", ["2"])
def test_escala(abrir, salida, factor):
    p = abrir(entorno={"QT_SCALE_FACTOR": factor})
    v = p.ventana("Brasol")
    ancho, alto = GEOMETRIA[("Brasol", "Cliente")][2:]
    esperado = (int(ancho * float(factor) + 0.5), int(alto * float(factor) + 0.5))
    assert v.tamano() == esperado
    pistas = v.pistas()
    assert (pistas.min_width, pistas.min_height) == esperado
    assert (pistas.max_width, pistas.max_height) == esperado
    for valor in ("10", "2", "60"):
        v.escribir(valor)
        v.teclas("Return")
    v.esperar_nombre(v.objeto(Rol.LABEL, "576.00 cal"), "576.00 cal")
    v.captura(f"{salida}/resultado.png")
    v.teclas("shift+Tab", "Escape")
    assert p.esperar_fin() == 0
