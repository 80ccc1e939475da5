"""The window tests once more on a real X server (QT_QPA_PLATFORM=xcb, with
openbox), so that focus, activation and the window manager's part behave as
on a desktop rather than on Qt's offscreen platform."""
import os
import subprocess

import pytest


def test_ventanas_en_x(sesion, salida):
    programa = os.environ.get("BRASOL_PRUEBAS_VENTANAS")
    if not programa:
        pytest.fail("BRASOL_PRUEBAS_VENTANAS does not name the window tests' executable")
    entorno = sesion.entorno_de(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    with open(f"{salida}/test_ventanas.log", "w") as log:
        proceso = sesion.procesos.iniciar("test_ventanas", [programa, "--gtest_brief=1"], env=entorno,
                                          stdout=log, stderr=subprocess.STDOUT)
        codigo = proceso.popen.wait(timeout=600)
    with open(f"{salida}/test_ventanas.log") as log:
        informe = log.read()
    assert codigo == 0, informe[-8000:]
