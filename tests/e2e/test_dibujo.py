"""What is drawn, read back from the screen with OCR (tesseract): the one
test that does not take the program's word over the accessibility bus. The
result is drawn in red, smoothed at its edges; its crop is turned into black
on white by that colour and the shades near it, enlarged and read."""
import subprocess

from procesos import esperar
from sesion import necesita
from ventana import GEOMETRIA

ROJO = "#FF0000"
SIGNOS = "0123456789.,-+EcalKINF "


def leer_resultado(v, carpeta):
    x, y, _, h = GEOMETRIA[("Brasol", "LabelResultado")]
    ancho = GEOMETRIA[("Brasol", "Cliente")][2] - x
    v.captura(f"{carpeta}/ventana.png")
    subprocess.run(["convert", f"{carpeta}/ventana.png", "-crop", f"{ancho}x{h}+{x}+{y}", "+repage",
                    "-fuzz", "40%", "-fill", "black", "-opaque", ROJO, "-fill", "white", "+opaque", "black",
                    "-bordercolor", "white", "-border", "10", "-resize", "300%",
                    "-morphology", "Erode", "Diamond:1", f"{carpeta}/rotulo.png"], check=True, timeout=60)
    r = subprocess.run(["tesseract", f"{carpeta}/rotulo.png", "-", "--psm", "7",
                        "-c", f"tessedit_char_whitelist={SIGNOS}"], capture_output=True, text=True, timeout=60)
    return " ".join(r.stdout.split())


def test_resultado_dibujado(brasol, salida):
    necesita("tesseract", "convert")
    for valor in ("10", "2", "60"):
        brasol.escribir(valor)
        brasol.teclas("Return")
    esperar(lambda: leer_resultado(brasol, salida), "the result drawn as '576.00 cal'",
            cumple=lambda t: t == "576.00 cal", programa=brasol.programa)
