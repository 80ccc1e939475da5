"""Fixtures of the end-to-end tests: the real program on a private X display.

CTest runs each test_*.py file of this directory as one test (label "e2e",
one at a time), with BRASOL_PROGRAMA naming the executable and
BRASOL_E2E_SALIDA the directory for logs and screenshots. By hand:

    BRASOL_PROGRAMA=build/src/ProyectoBrasol /usr/bin/python3 -m pytest tests/e2e

Fixtures
    sesion      (session) a SesionX (sesion.py): Xvfb on a free display,
                the D-Bus session bus, openbox and the accessibility bus.
                sesion.entorno holds DISPLAY, DBUS_SESSION_BUS_ADDRESS and
                XDG_RUNTIME_DIR, which are also set in this process's
                os.environ; sesion.entorno_de(**more) gives a whole
                environment for a process; sesion.procesos.iniciar()
                starts further processes (a screen reader, ...) that are
                ended with the session.
    salida      the directory for this test's logs and screenshots.
    abrir       abrir(*args, entorno={}, locale=None) starts the program
                (xcb, accessibility on, LC_ALL C.UTF-8 unless `locale`) and
                returns a Programa (ventana.py); every program started is
                ended by its pid when the test ends, however it ends.
    brasol      the program started without arguments, its main window
                "Brasol" shown and focused: a Ventana.
    procesos    a Procesos (procesos.py) for one test: what it starts is
                ended by its pid when the test ends (e.g. a second X server).

Programa: pid, vive(), codigo(), salida() (its output), esperar_fin(),
terminar(), ventana(nombre), esperar_cierre(nombre), accesible().
Ventana: teclas(*keys), escribir(text) (activar=False: wherever the
keyboard focus is), pedir_activacion(), clic(x, y), clic_control(name in
geometria.txt), clic_objeto(accessible), clic_en_pantalla(x, y),
clic_caja_cerrar(), mover(x, y), mover_en_pantalla(x, y), arrastrar(from,
to), activar(), activa(), origen(), tamano(), marco(), rectangulo_marco(),
pantalla(), propiedad(atom), tipos(), pistas(), captura(png); over AT-SPI
raiz(), objetos(rol, nombre), objeto(rol, nombre) (waits; the name may be a
compiled re), objeto_en(x, y), objeto_de(control of geometria.txt),
enfocado(), arbol(), filas(), esperar_foco(rol, nombre),
esperar_nombre(obj, name), esperar_texto(obj, text), esperar_valor(obj,
(value, min, max)). ventana.py also has ventanas_de_tipo() for the window
manager's pop-ups. atspi.py is the AT-SPI side: Rol (the roles, compared as
values), and for one accessible object rol(), nombre_de(), texto(),
estados(), valor(), acciones(), accion(obj, action), relaciones(), linea();
recorrer(obj) walks the objects below one. sesion.necesita(*cmds)
fails a test early, saying what to install.

A test that needs a display of its own (to end its X server under the
program, say) uses `with SesionX(dir, accesibilidad=False) as s:` and
starts the program with s.procesos.iniciar(...) and Programa(s, proceso,
log); s.xvfb is the X server's Proceso, s.procesos.terminar(s.xvfb) ends it.

Waiting: procesos.esperar(obtener, que, cumple=bool, plazo=None,
programa=None) is the one waiting loop; every wait has a deadline
(BRASOL_E2E_ESPERA seconds, 30 by default) and a failure says what did
not happen and what was read last. Never sleep for a fixed time.

A test file whose tests were all skipped (a missing tool) ends with code 77,
which CTest shows as skipped; a file without tests fails (pytest's code 5).
"""
import os
import shutil
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from procesos import Procesos  # noqa: E402
from sesion import SesionX  # noqa: E402
from ventana import Programa  # noqa: E402

CODIGO_SALTADO = 77  # CTest's SKIP_RETURN_CODE for the e2e tests


def _programa():
    ruta = os.environ.get("BRASOL_PROGRAMA")
    if not ruta:
        pytest.exit("BRASOL_PROGRAMA is not set: the executable under test", returncode=2)
    if not os.access(ruta, os.X_OK):
        pytest.exit(f"no program at {ruta}", returncode=2)
    return os.path.abspath(ruta)


@pytest.fixture(scope="session")
def salida_base(tmp_path_factory):
    ruta = os.environ.get("BRASOL_E2E_SALIDA")
    if ruta:
        os.makedirs(ruta, exist_ok=True)
        return os.path.abspath(ruta)
    return str(tmp_path_factory.mktemp("salida"))


@pytest.fixture(scope="session")
def sesion(salida_base):
    with SesionX(os.path.join(salida_base, "sesion")) as s:
        anteriores = {k: os.environ.get(k) for k in s.entorno}
        os.environ.update(s.entorno)
        try:
            yield s
        finally:
            for k, v in anteriores.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v


@pytest.fixture
def salida(request, salida_base):
    nombre = request.node.name.replace("/", "_").replace("[", "-").rstrip("]")
    ruta = os.path.join(salida_base, nombre)
    os.makedirs(ruta, exist_ok=True)
    return ruta


@pytest.fixture
def procesos():
    p = Procesos()
    try:
        yield p
    finally:
        p.detener()


@pytest.fixture
def abrir(sesion, salida):
    ejecutable = _programa()
    iniciados = []

    def abrir(*argumentos, entorno=None, locale=None):
        variables = sesion.entorno_de(
            # Always X11 through the private session, never the desktop of
            # the person running the tests nor the window tests' offscreen.
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            LC_ALL=locale or os.environ.get("BRASOL_E2E_LOCALE", "C.UTF-8"),
        )
        for v in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"):
            variables.pop(v, None)
        variables.update(entorno or {})
        log = os.path.join(salida, f"programa-{len(iniciados) + 1}.log")
        with open(log, "wb") as f:
            proceso = sesion.procesos.iniciar("ProyectoBrasol", [ejecutable, *argumentos], env=variables,
                                              stdout=f, stderr=f)
        p = Programa(sesion, proceso, log)
        iniciados.append(p)
        return p

    yield abrir
    for p in iniciados:
        p.terminar()


@pytest.fixture
def brasol(abrir):
    return abrir().ventana("Brasol")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # A failed step shows the program's output and leaves a screenshot.
    resultado = yield
    informe = resultado.get_result()
    if informe.when == "call" and informe.failed and "abrir" in item.fixturenames:
        salida = item.funcargs.get("salida")
        sesion = item.funcargs.get("sesion")
        if salida and sesion and shutil.which("import"):
            import subprocess

            png = os.path.join(salida, "fallo.png")
            subprocess.run(["import", "-window", "root", png], env=sesion.entorno_de(), capture_output=True,
                           timeout=60)
            informe.sections.append(("screenshot", png))
        for nombre in sorted(os.listdir(salida or ".")):
            if nombre.startswith("programa-") and nombre.endswith(".log"):
                with open(os.path.join(salida, nombre), errors="replace") as f:
                    informe.sections.append((nombre, f.read()))


def pytest_sessionfinish(session, exitstatus):
    # Every test skipped (e.g. a tool that is not installed): tell CTest.
    informe = session.config.pluginmanager.get_plugin("terminalreporter")
    if exitstatus == 0 and informe is not None:
        pasados = informe.stats.get("passed", [])
        saltados = informe.stats.get("skipped", [])
        if saltados and not pasados:
            session.exitstatus = CODIGO_SALTADO
