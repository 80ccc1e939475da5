"""Processes started by the end-to-end tests, and the one waiting helper.

Every process is started through a Procesos object, which records its pid
and its start time (field 22 of /proc/PID/stat) and, when asked to end
them, ends exactly those processes and the ones they started themselves:
TERM, then KILL after a few seconds. A pid reused by another process has
another start time, so it is never touched.
"""
import ctypes
import os
import signal
import subprocess
import time

ESPERA = float(os.environ.get("BRASOL_E2E_ESPERA", "30"))  # seconds for every wait


class Fallo(AssertionError):
    """A step of an end-to-end test that did not happen."""


def esperar(obtener, que, *, cumple=bool, plazo=None, cada=0.1, programa=None):
    """Calls obtener() until cumple(value) holds and returns that value.

    Fails with Fallo, naming `que` and the last value or exception, once
    `plazo` seconds (ESPERA by default) have passed, or at once if the
    Programa given as `programa` has ended meanwhile. Exceptions raised by
    obtener() count as "not yet": the screen or the bus may not be ready.
    """
    plazo = ESPERA if plazo is None else plazo
    limite = time.monotonic() + plazo
    ultimo = error = None
    while True:
        try:
            ultimo = obtener()
            error = None
            if cumple(ultimo):
                return ultimo
        except Fallo:
            raise
        except Exception as e:  # noqa: BLE001 - any failure means "not yet"
            error = e
        if programa is not None and not programa.vive():
            raise Fallo(f"{que}: the program ended (exit code {programa.codigo()}); last read {ultimo!r}")
        if time.monotonic() >= limite:
            detalle = f"last error {error!r}" if error is not None else f"last read {ultimo!r}"
            raise Fallo(f"{que}: not within {plazo:g}s; {detalle}")
        time.sleep(cada)


def inicio_de(pid):
    """Start time of a process in clock ticks since boot; None if it is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read().decode(errors="replace")
    except OSError:
        return None
    # The command name (field 2) may hold spaces and parentheses.
    campos = stat[stat.rindex(")") + 2 :].split()
    return int(campos[19])


def _estado_y_padre(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read().decode(errors="replace")
    except OSError:
        return None, None
    campos = stat[stat.rindex(")") + 2 :].split()
    return campos[0], int(campos[1])


def vive(pid):
    """True while the process runs and is not a zombie."""
    estado, _ = _estado_y_padre(pid)
    return estado is not None and estado != "Z"


def descendientes(pid):
    """Pids of every process below pid, children before grandchildren."""
    hijos = {}
    for nombre in os.listdir("/proc"):
        if nombre.isdigit():
            _, padre = _estado_y_padre(int(nombre))
            if padre is not None:
                hijos.setdefault(padre, []).append(int(nombre))
    resultado, pendientes = [], [pid]
    while pendientes:
        for h in hijos.get(pendientes.pop(0), []):
            resultado.append(h)
            pendientes.append(h)
    return resultado


def _ser_subreaper():
    # Processes whose parent ends (the accessibility bus started by its
    # launcher, a daemon that forks) are then reparented to this process
    # instead of init, so that they stay below it and can be found and reaped.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except (OSError, AttributeError):
        pass


class Proceso:
    """One started process: its Popen, name and start time."""

    def __init__(self, nombre, popen):
        self.nombre = nombre
        self.popen = popen
        self.pid = popen.pid
        self.inicio = inicio_de(self.pid)

    def vive(self):
        return self.popen.poll() is None

    def codigo(self):
        return self.popen.poll()


class Procesos:
    """Starts processes and ends every one of them by its pid.

    iniciar(nombre, orden, **popen) starts one in a session of its own with
    stdin on /dev/null (CTest waits for inherited pipes to close); detener()
    ends all of them, the last started first, each with whatever it started,
    and is safe to call more than once.
    """

    def __init__(self):
        _ser_subreaper()
        self.procesos = []

    def iniciar(self, nombre, orden, **popen):
        popen.setdefault("stdin", subprocess.DEVNULL)
        popen.setdefault("start_new_session", True)
        p = Proceso(nombre, subprocess.Popen(orden, **popen))
        _DE_POPEN.add(p.pid)
        self.procesos.append(p)
        return p

    def terminar(self, proceso, plazo=5.0):
        """Ends one process and what it started; returns its exit code."""
        arbol = [(pid, inicio_de(pid)) for pid in descendientes(proceso.pid)]
        _terminar_pid(proceso.pid, proceso.inicio, plazo, proceso.popen)
        for pid, inicio in arbol:
            _terminar_pid(pid, inicio, plazo)
        return proceso.popen.poll()

    def detener(self):
        while self.procesos:
            p = self.procesos.pop()
            try:
                self.terminar(p)
            except Exception as e:  # noqa: BLE001 - end the others anyway
                print(f"could not end {p.nombre} ({p.pid}): {e!r}")
        _recoger_huerfanos()


_DE_POPEN = set()  # pids whose exit status a Popen object collects


def _recoger_huerfanos():
    # Reaps the zombies that were reparented here (see _ser_subreaper);
    # the Popen objects reap their own children.
    for nombre in os.listdir("/proc"):
        if nombre.isdigit() and int(nombre) not in _DE_POPEN:
            estado, padre = _estado_y_padre(int(nombre))
            if estado == "Z" and padre == os.getpid():
                try:
                    os.waitpid(int(nombre), os.WNOHANG)
                except ChildProcessError:
                    pass


def _reaped(pid, popen):
    if popen is not None:
        return popen.poll() is not None
    try:
        hecho, _ = os.waitpid(pid, os.WNOHANG)
        return hecho == pid or not vive(pid)
    except ChildProcessError:
        return not vive(pid)


def _terminar_pid(pid, inicio, plazo, popen=None):
    if popen is not None and popen.poll() is not None:
        return
    if inicio is None or inicio_de(pid) != inicio:
        return  # gone, or the pid now belongs to someone else
    for senal in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, senal)
        except ProcessLookupError:
            return
        limite = time.monotonic() + plazo
        while time.monotonic() < limite:
            if _reaped(pid, popen):
                return
            time.sleep(0.05)
        if senal == signal.SIGTERM:
            print(f"process {pid} did not end on TERM, killing it")
    if popen is not None:
        popen.wait(timeout=plazo)
