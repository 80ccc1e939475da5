#!/usr/bin/python3
"""Shows the program on a private virtual display, for the demonstration of
scripts/ejecutar.sh and the packaged program's test:

    demostracion.py PROGRAM DIR [--captura FILE] [--iconos 16,32]

starts the session of sesion.py in DIR, opens PROGRAM, waits for the window
"Brasol", with --captura saves a screenshot of it with its frame once it is
fully painted, with --iconos checks that the window carries its icon at
those sizes, then presses Esc in the first entry field and ends with the
program's exit code (1 if a step failed). Everything started is ended by its
pid, whatever happens.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from procesos import Fallo  # noqa: E402
from sesion import SesionX  # noqa: E402
from ventana import Programa  # noqa: E402


def picture(v):
    r = subprocess.run(["import", "-window", str(v.id), "rgb:-"], env=v.entorno, capture_output=True, timeout=60)
    return hashlib.md5(r.stdout).hexdigest()


def main():
    argumentos = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    argumentos.add_argument("programa")
    argumentos.add_argument("dir")
    argumentos.add_argument("--captura")
    argumentos.add_argument("--iconos", default="")
    a = argumentos.parse_args()
    os.makedirs(a.dir, exist_ok=True)
    with SesionX(os.path.join(a.dir, "sesion"), accesibilidad=False) as s:
        entorno = s.entorno_de(QT_QPA_PLATFORM="xcb", LC_ALL=os.environ.get("BRASOL_E2E_LOCALE", "C.UTF-8"))
        for v in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"):
            entorno.pop(v, None)
        log = os.path.join(a.dir, "programa.log")
        with open(log, "wb") as f:
            proceso = s.procesos.iniciar("programa", [a.programa], env=entorno, stdout=f, stderr=f)
        p = Programa(s, proceso, log)
        try:
            v = p.ventana("Brasol")
            print(f'The window "Brasol" is open on display {s.display}.')
            if a.captura:
                # Pointer off the window, so that no hint shows; then until two
                # pictures 0.2 s apart are equal (a few seconds at most: a
                # blinking text cursor may never hold still).
                v.mover_en_pantalla(0, 0)
                antes = None
                for _ in range(25):
                    ahora = picture(v)
                    if ahora == antes:
                        break
                    antes = ahora
                    time.sleep(0.2)
                subprocess.run(["import", "-frame", "-window", str(v.id), a.captura], env=v.entorno, check=True,
                               timeout=60)
                print(f"Screenshot saved to {a.captura}")
            if a.iconos:
                r = subprocess.run(["xprop", "-id", str(v.id), "_NET_WM_ICON"], env=v.entorno,
                                   capture_output=True, text=True, timeout=30)
                for lado in a.iconos.split(","):
                    if f"Icon ({lado} x {lado})" not in r.stdout:
                        raise Fallo(f"the window has no {lado} px icon")
            print("Pressing Esc in the first entry field...")
            v.teclas("Escape")
            codigo = p.esperar_fin()
        except Fallo as e:
            print(f"FAILED: {e}", file=sys.stderr)
            print(p.salida(), file=sys.stderr)
            return 1
    print(f"The program ended with exit code {codigo}.")
    return codigo


if __name__ == "__main__":
    sys.exit(main())
