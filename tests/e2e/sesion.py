"""A private desktop session for the end-to-end tests.

SesionX starts, on a free display, Xvfb, a D-Bus session bus (with the
tests' own dbus-sesion.conf, which starts no services), the openbox window
manager (openbox-rc.xml) and, if asked, the accessibility bus (the bus
launcher, whose bus then starts the registry by activation). Every process
goes through one Procesos object and is ended by its pid in cerrar().
"""
import os
import select
import shutil
import subprocess
import time

from procesos import ESPERA, Fallo, Procesos, esperar

AQUI = os.path.dirname(os.path.abspath(__file__))
LANZADOR_ATSPI = "/usr/libexec/at-spi-bus-launcher"
PANTALLA = "1920x1200x24"  # tall enough for the main window at 200 % with its frame

NECESARIOS = ("Xvfb", "openbox", "dbus-daemon", "dbus-send", "xdotool")
CONSEJO = "run: bash scripts/instalar-dependencias.sh"


def falta(*ordenes):
    """The first of the commands that is not installed, or None."""
    return next((o for o in ordenes if shutil.which(o) is None), None)


def necesita(*ordenes):
    """Fails at once, saying what to install, if a command is missing."""
    p = falta(*ordenes)
    if p:
        raise Fallo(f"'{p}' is not installed; {CONSEJO}")


class SesionX:
    """Xvfb, D-Bus and openbox (and the accessibility bus) in directory `dir`.

    After iniciar(): `display` (":N"), `entorno` (DISPLAY,
    DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR: what a program started in
    the session needs), `bus_accesibilidad` (the accessibility bus's address),
    `procesos` (start more processes there to have them ended with it),
    `xvfb` (the X server's Proceso, e.g. to end it under a running program).
    """

    def __init__(self, dir, accesibilidad=True, pantalla=PANTALLA):
        self.dir = os.path.abspath(dir)
        self.accesibilidad = accesibilidad
        self.pantalla = pantalla
        self.procesos = Procesos()
        self.entorno = {}
        self.display = None
        self.xvfb = None
        self.bus_accesibilidad = None

    def __enter__(self):
        try:
            self.iniciar()
        except BaseException:
            self.cerrar()
            raise
        return self

    def __exit__(self, *excepcion):
        self.cerrar()

    def _log(self, nombre):
        return open(os.path.join(self.dir, nombre + ".log"), "wb")

    def iniciar(self):
        necesita(*NECESARIOS, "xprop")
        os.makedirs(self.dir, exist_ok=True)
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.entorno["XDG_RUNTIME_DIR"] = runtime
        self._iniciar_xvfb()
        self._iniciar_dbus()
        self._iniciar_openbox()
        if self.accesibilidad:
            self._iniciar_accesibilidad()

    def _iniciar_xvfb(self):
        # Xvfb takes the first display whose lock file is free and writes its
        # number to the descriptor of -displayfd once it accepts clients.
        leer, escribir = os.pipe()
        try:
            with self._log("xvfb") as log:
                self.xvfb = self.procesos.iniciar(
                    "Xvfb",
                    ["Xvfb", "-displayfd", str(escribir), "-screen", "0", self.pantalla,
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(escribir,), stdout=log, stderr=subprocess.STDOUT)
            os.close(escribir)
            escribir = None
            numero = b""
            limite = time.monotonic() + ESPERA
            while not numero.endswith(b"\n"):
                if not self.xvfb.vive():
                    raise Fallo(f"Xvfb ended at start-up; see {self.dir}/xvfb.log")
                if time.monotonic() >= limite:
                    raise Fallo(f"Xvfb gave no display number within {ESPERA:g}s")
                listo, _, _ = select.select([leer], [], [], 0.1)
                if listo:
                    trozo = os.read(leer, 64)
                    if not trozo:
                        raise Fallo("Xvfb closed the display descriptor without a number")
                    numero += trozo
        finally:
            os.close(leer)
            if escribir is not None:
                os.close(escribir)
        self.display = ":" + numero.decode().strip()
        self.entorno["DISPLAY"] = self.display

    def _iniciar_dbus(self):
        # --nofork keeps the bus a child of this process; it prints its
        # address once it accepts connections.
        with self._log("dbus") as log:
            bus = self.procesos.iniciar(
                "dbus-daemon",
                ["dbus-daemon", "--nofork", "--config-file", os.path.join(AQUI, "dbus-sesion.conf"),
                 "--print-address=1"],
                stdout=subprocess.PIPE, stderr=log)
        linea = esperar(lambda: _leer_linea(bus.popen.stdout), "the session bus's address")
        self.entorno["DBUS_SESSION_BUS_ADDRESS"] = linea

    def _iniciar_openbox(self):
        with self._log("openbox") as log:
            wm = self.procesos.iniciar(
                "openbox",
                ["openbox", "--sm-disable", "--config-file", os.path.join(AQUI, "openbox-rc.xml")],
                env=self.entorno_de(), stdout=log, stderr=subprocess.STDOUT)

        def anunciado():
            if not wm.vive():
                raise Fallo(f"openbox ended at start-up; see {self.dir}/openbox.log")
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.entorno_de(),
                               capture_output=True, text=True, timeout=10)
            return "window id" in r.stdout

        # Openbox announces itself on the root window once it manages the screen.
        esperar(anunciado, "openbox taking the screen")

    def _iniciar_accesibilidad(self):
        if not os.access(LANZADOR_ATSPI, os.X_OK):
            raise Fallo(f"{LANZADOR_ATSPI} is missing; {CONSEJO}")
        with self._log("atspi") as log:
            lanzador = self.procesos.iniciar(
                "at-spi-bus-launcher", [LANZADOR_ATSPI, "--launch-immediately"],
                env=self.entorno_de(), stdout=log, stderr=subprocess.STDOUT)

        def direccion():
            if not lanzador.vive():
                raise Fallo(f"the accessibility bus launcher ended; see {self.dir}/atspi.log")
            r = subprocess.run(
                ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                env=self.entorno_de(), capture_output=True, text=True, timeout=10)
            return r.stdout.strip() if r.returncode == 0 else ""

        # Not put in the environment: Qt then finds no registry there. Programs
        # and this process ask the session bus for it, as on a desktop.
        self.bus_accesibilidad = esperar(direccion, "the accessibility bus")

    def entorno_de(self, **mas):
        """os.environ with the session's variables (and `mas`) set."""
        e = dict(os.environ)
        e.update(self.entorno)
        e.update(mas)
        return e

    def cerrar(self):
        """Ends every process of the session, clients before the X server."""
        self.procesos.detener()


def _leer_linea(flujo):
    listo, _, _ = select.select([flujo], [], [], 0.1)
    return flujo.readline().decode().strip() if listo else ""
