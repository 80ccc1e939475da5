"""What a blind user hears from the Orca screen reader, keyboard alone.

Orca runs in the test's own display and session buses with a home of its
own; speech-dispatcher runs with a private configuration whose generic
module writes each text it is given to a file instead of a sound card: that
file is what the person hears, punctuation spelled out included. Each key
is pressed once the screen reader has fallen silent, as a person listening
would press it. The walk, under English and Spanish settings: one
calculation in R·I·t, whose result is heard with "Nuevos Datos"; Shift+Tab
back to the last field, whose echo "60 seg" is heard whole; Shift+Tab to the
time units, whose group is named once, and an arrow key, whose new unit is
heard with the first field; the mode group and an arrow key to "Potencia y
Tiempo", heard the same way, without the group named again; a calculation there; a value too large to read,
"2e4932", whose error box is heard, and then the field, with the value
whole; F1, which opens the about box, heard with its title and its three
lines, and Alt+F4, which closes it; Orca's flat review to the information
icon and its click, which opens the about box with the keyboard focus in it.

A walk fails for one of three reasons, and says which: Orca did not answer
(it ended, its speech server ended, or nothing at all was heard within the
wait after a key: Orca is stuck or far too slow, which says nothing of the
program), Orca said something wrong (it spoke after the key, but not what
the walk expects), or the program did not do what the walk expects. Only
the first is retried, with a fresh Orca and program, a few times.
"""
import os
import re
import shutil
import subprocess
import time

import pytest

from atspi import Rol, nombre_de
from procesos import ESPERA, Fallo, esperar
from sesion import falta

SPEECHD = "/usr/bin/speech-dispatcher"
MODULOS = "/usr/lib/speech-dispatcher-modules"

# speech-dispatcher's own configuration with the generic module writing to a
# file; the symbol files are the system's, so punctuation reads as it would.
SPEECHD_CONF = """\
LogLevel 3
LogDir "{dir}"
AudioOutputMethod "alsa"
AudioALSADevice "null"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
"""
GENERIC_CONF = """\
GenericExecuteSynth "echo '$DATA' >> {hablado}"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "es" "es" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "es" "MALE1" "es"
"""

# Walks with a fresh Orca and program when Orca does not answer.
INTENTOS = int(os.environ.get("BRASOL_E2E_INTENTOS_LECTOR", "3"))

# What a field's name must never be heard with, in either language.
DELETREO = re.compile(r"paren|bracket|colon|paréntesis|corchete|dos puntos", re.I)


# What Qt's accessibility bridge writes when the screen reader did not answer
# for a key within D-Bus's time.
SIN_RESPUESTA = 'keyEventError  "org.freedesktop.DBus.Error.NoReply"'


class OrcaCallado(Fallo):
    """Orca did not answer: it ended, speech-dispatcher ended, or nothing
    was heard within the wait."""


class OrcaErroneo(Fallo):
    """Orca answered, but not with what the walk expects."""


def orden_orca():
    """The command that starts Orca for this test alone.

    Orca started with --replace kills every other Orca of the same user on
    the machine (it looks them up by name), and without it refuses to start
    beside one: on a machine where other sessions run Orca's tests as the
    same user, it runs in a process namespace of its own, where it finds no
    other and ends with the process that started it (an Orca started
    elsewhere with --replace still ends it); where no namespace can be had,
    it replaces the others, as before."""
    aparte = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc"]
    if os.geteuid() != 0:
        aparte[1:1] = ["--user", "--map-root-user"]
    if shutil.which("unshare") and subprocess.run([*aparte, "true"], capture_output=True, timeout=30).returncode == 0:
        return [*aparte, "orca"]
    return ["orca", "--replace"]


class Lector:
    """speech-dispatcher and Orca, started in `dir` and ended by their pids."""

    def __init__(self, sesion, procesos, dir, idioma, locales):
        self.hablado = os.path.join(dir, "hablado.txt")
        conf = os.path.join(dir, "speechd")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(dir=dir))
        with open(os.path.join(conf, "modules", "generic.conf"), "w") as f:
            f.write(GENERIC_CONF.format(hablado=self.hablado))
        open(self.hablado, "w").close()
        casa = os.path.join(dir, "casa")
        zocalo = os.path.join(dir, "speechd.sock")
        entorno = sesion.entorno_de(
            HOME=casa, XDG_CONFIG_HOME=f"{casa}/.config", XDG_DATA_HOME=f"{casa}/.local/share",
            XDG_CACHE_HOME=f"{casa}/.cache", LC_ALL="C.UTF-8", SPEECHD_ADDRESS=f"unix_socket:{zocalo}")
        # A held key would repeat while Orca is busy.
        subprocess.run(["xset", "r", "off"], env=entorno, check=True, timeout=30)
        with open(os.path.join(dir, "speechd.log"), "wb") as log:
            self.speechd = procesos.iniciar(
                "speech-dispatcher",
                [SPEECHD, "--run-single", "--timeout", "0", "--config-dir", conf, "--module-dir", MODULOS,
                 "--communication-method", "unix_socket", "--socket-path", zocalo,
                 "--pid-file", os.path.join(dir, "speechd.pid"), "--log-dir", dir],
                env=entorno, stdout=log, stderr=subprocess.STDOUT)
        esperar(lambda: os.path.exists(zocalo), "speech-dispatcher's socket")
        with open(os.path.join(dir, "orca.log"), "wb") as log:
            self.orca = procesos.iniciar(
                "orca", orden_orca(),
                env=dict(entorno, LANG=idioma, LANGUAGE=idioma.split(".")[0], LC_ALL=idioma, LOCPATH=locales),
                stdout=log, stderr=subprocess.STDOUT)
        # Orca says it has started ("Screen reader on.").
        try:
            self.oir(0, "Orca speaking at start")
        except Fallo:
            self.terminar(procesos)
            raise

    def lineas(self):
        with open(self.hablado, encoding="utf-8", errors="replace") as f:
            return [l.strip() for l in f if l.strip()]

    def callar(self, quieto=0.5, plazo=15):
        """Waits until nothing new has been heard for `quieto` seconds, as a
        person waits for the screen reader before the next key: a screen
        reader still busy with the last keys handles the next one late, and
        its echo of that key cuts off what the key made the program say."""
        limite = time.monotonic() + plazo
        antes, desde = len(self.lineas()), time.monotonic()
        while time.monotonic() < limite:
            time.sleep(0.1)
            ahora = len(self.lineas())
            if ahora != antes:
                antes, desde = ahora, time.monotonic()
            elif time.monotonic() - desde >= quieto:
                return

    def comprobar(self):
        """Raises OrcaCallado if Orca or its speech server has ended."""
        for nombre, proceso in (("Orca", self.orca), ("speech-dispatcher", self.speechd)):
            if not proceso.vive():
                raise OrcaCallado(f"{nombre} ended (exit code {proceso.codigo()})")

    def _fallo(self, desde, que):
        """The failure of a wait on Orca: OrcaCallado if it ended or said
        nothing at all after line `desde`, OrcaErroneo otherwise."""
        self.comprobar()
        nuevas = self.lineas()[desde:]
        if not nuevas:
            return OrcaCallado(f"nothing heard within {ESPERA:g}s, waiting for {que}")
        return OrcaErroneo(f"{que}: not heard within {ESPERA:g}s; heard instead {nuevas!r}")

    def oir(self, desde, que):
        """Waits for anything heard after line `desde`; returns those lines."""
        try:
            return esperar(lambda: self.lineas()[desde:], que, programa=self.orca)
        except Fallo:
            raise self._fallo(desde, que) from None

    def terminar(self, procesos):
        for proceso in (self.orca, self.speechd):
            procesos.terminar(proceso)

    def esperar(self, desde, *textos, que=None):
        """Waits until the lines heard after line `desde` contain every text,
        in that order; returns the lines heard after `desde` so far. A tuple
        of texts stands for any one of them."""

        def oido():
            nuevas = self.lineas()[desde:]
            # The synthesiser is given numbers in pieces ("576 .00"): the
            # spaces do not count.
            junto = re.sub(r"\s+", "", "\n".join(nuevas))
            posicion = 0
            for t in textos:
                hallados = [(junto.find(a, posicion), a) for a in
                            (re.sub(r"\s+", "", a) for a in (t if isinstance(t, tuple) else (t,)))]
                hallados = [(p, a) for p, a in hallados if p >= 0]
                if not hallados:
                    return None
                posicion, a = min(hallados)
                posicion += len(a)
            return nuevas

        self.comprobar()
        que = que or f"Orca saying {textos!r}"
        try:
            return esperar(oido, que, cumple=lambda n: n is not None, programa=self.orca)
        except Fallo:
            raise self._fallo(desde, que) from None

    def afirmar(self, cierto, oido, que):
        """An expectation on what was heard: OrcaErroneo if it does not hold."""
        if not cierto:
            raise OrcaErroneo(f"{que}: heard {oido!r}")


@pytest.fixture(params=["en_US.UTF-8", "es_ES.UTF-8"], ids=["ingles", "espanol"])
def idioma(request):
    return request.param


@pytest.fixture
def locales(salida_base, idioma):
    """A directory for LOCPATH holding the locale, made here if the system
    has not generated it (Debian generates none by default)."""
    dir = os.path.join(salida_base, "locales")
    if not os.path.isdir(os.path.join(dir, idioma)):
        nombre, juego = idioma.split(".")
        if not os.path.exists(f"/usr/share/i18n/locales/{nombre}"):
            pytest.skip(f"no locale source for {nombre}; install the package 'locales'")
        os.makedirs(dir, exist_ok=True)
        subprocess.run(["localedef", "-i", nombre, "-c", "-f", juego, os.path.join(dir, idioma)], check=True,
                       capture_output=True, timeout=120)
    return dir


def test_lector(sesion, procesos, abrir, salida, idioma, locales):
    if falta("orca", SPEECHD, "xset"):
        pytest.skip(f"'{falta('orca', SPEECHD, 'xset')}' is not installed")
    callado = []
    for intento in range(1, INTENTOS + 1):
        dir = salida if intento == 1 else os.path.join(salida, f"intento-{intento}")
        os.makedirs(dir, exist_ok=True)
        try:
            recorrer(sesion, procesos, abrir, dir, idioma, locales)
        except OrcaCallado as e:
            callado.append(f"walk {intento}: {e}")
            print(f"Orca did not answer (walk {intento} of {INTENTOS}): {e}")
            continue
        except OrcaErroneo as e:
            pytest.fail(f"Orca said something wrong (walk {intento} of at most {INTENTOS}): {e}", pytrace=False)
        except AssertionError as e:
            raise AssertionError(f"The program failed (walk {intento}): {e}") from e
        return
    pytest.fail(f"Orca did not answer in any of {INTENTOS} walks: " + "; ".join(callado), pytrace=False)


def recorrer(sesion, procesos, abrir, salida, idioma, locales):
    """One walk with a fresh Orca and program, both ended when it ends."""
    lector = Lector(sesion, procesos, salida, idioma, locales)
    programa = None
    marcas = [("start", 0)]  # (key, first line heard after it) for the transcript

    def pulsar(ventana, *teclas, escribir=None, activar=True):
        lector.callar()
        marcas.append((escribir or " ".join(teclas), len(lector.lineas())))
        if escribir:
            ventana.escribir(escribir)
        else:
            ventana.teclas(*teclas, activar=activar)
        return marcas[-1][1]

    def tramo(i):
        """What was heard between key i and the next one."""
        fin = marcas[i + 1][1] if i + 1 < len(marcas) else None
        return lector.lineas()[marcas[i][1]:fin]

    try:
        programa = abrir(locale=idioma, entorno={"LOCPATH": locales})
        v = programa.ventana("Brasol")
        lector.esperar(0, "Resistencia R, Ohms", "Resistencia Intensidad y Tiempo, calorías, seg")

        # R·I·t: the result is heard with "Nuevos Datos".
        for valor in ("10", "2"):
            pulsar(v, escribir=valor)
            desde = pulsar(v, "Return")
            lector.esperar(desde, "Intensidad I, A" if valor == "10" else "Tiempo t, seg")
        pulsar(v, escribir="60")
        desde = pulsar(v, "Return")
        # The result as the label shows it, with the locale's separators.
        resultado = v.objeto_de("LabelResultado", Rol.LABEL)
        q = esperar(lambda: nombre_de(resultado), "the result in calories",
                    cumple=lambda n: re.fullmatch(r"576.00 cal", n))
        lector.esperar(desde, "Nuevos Datos", f"Calor Q, cal, {q}")

        # Shift+Tab back to the last field: its echo is heard whole, never
        # short of its last letter; Tab goes back to "Nuevos Datos".
        desde = pulsar(v, "shift+Tab")
        oido = lector.esperar(desde, "Tiempo t, seg", "60 seg")
        recortado = [linea for linea in oido if re.search(r"60 se(?!g)", linea)]
        lector.afirmar(not recortado, oido, "the echo of the field cut short")
        desde = pulsar(v, "Tab")
        lector.esperar(desde, "Nuevos Datos")

        # Enter starts again; Shift+Tab to the time units, where the group
        # is named once, and an arrow: the new unit is heard with the field.
        desde = pulsar(v, "Return")
        lector.esperar(desde, "Resistencia R, Ohms")
        grupo = pulsar(v, "shift+Tab")
        lector.esperar(grupo, "Unidad Tiempo", "seg")
        pulsar(v, "Right")
        oido = lector.esperar(grupo, "Unidad Tiempo", "seg", "Resistencia R, Ohms",
                              "Resistencia Intensidad y Tiempo, Kcal, horas")
        veces = sum(linea.count("Unidad Tiempo") for linea in oido)
        lector.afirmar(veces == 1, oido, f"the group named {veces} times, not once")

        # The mode group, three stops back, and an arrow to "Potencia y Tiempo".
        for grupo in ("Unidad Tiempo", "Unidad Calor", "Datos de partida"):
            desde = pulsar(v, "shift+Tab")
            lector.esperar(desde, grupo)
        desde = pulsar(v, "Down")
        oido = lector.esperar(desde, "Potencia P, KW", "Potencia y Tiempo, KW, Kcal, horas")
        veces = sum(linea.count("Datos de partida") for linea in oido)
        lector.afirmar(veces == 0, oido, f"the mode group named {veces} times again after the arrow")
        pulsar(v, escribir="2")
        desde = pulsar(v, "Return")
        lector.esperar(desde, "Tiempo t, h")
        pulsar(v, escribir="3")
        desde = pulsar(v, "Return")
        q = esperar(lambda: nombre_de(resultado), "the result in kilocalories",
                    cumple=lambda n: re.fullmatch(r"5.184.00 Kcal", n))
        lector.esperar(desde, "Nuevos Datos", f"Calor Q, Kcal, {q}")

        # A time too large to read: the error box's message is heard.
        desde = pulsar(v, "Return")
        lector.esperar(desde, "Potencia P, KW")
        for valor in ("1e300", "2e4932"):
            pulsar(v, escribir=valor)
            desde = pulsar(v, "Return")
        lector.esperar(desde, "Floating point overflow")
        # Enter on the error box's button, which has the focus; the focus
        # goes back to the field, whose value is heard whole.
        desde = pulsar(v, "Return", activar=False)
        oido = lector.esperar(desde, "Tiempo t, h", "2e4932")
        recortado = [linea for linea in oido if re.search(r"2e493(?!2)", linea)]
        lector.afirmar(not recortado, oido, "the field's value cut short")

        # F1: the about box, its title and its three lines; Alt+F4 closes it.
        desde = pulsar(v, "F1")
        # "©" is heard as its name.
        lector.esperar(desde, "información", "Voltaria", "2026", "Instituto Ohmio, Valdeluz")
        acerca = v.programa.ventana("información")
        desde = pulsar(acerca, "alt+F4")
        v.programa.esperar_cierre("información")
        # Back in the main window: its title, or the field that has the
        # focus there. Orca 48 announces the window the key brought back
        # while it still handles F4, and its echo of F4 may cut that off.
        lector.esperar(desde, ("Brasol", "Tiempo t, h"))

        # Flat review up to the header's line, down to the information icon,
        # and Orca's click on it: the about box opens with the keyboard focus,
        # which Alt+F4 then needs to close it. Orca's click goes through the
        # accessibility registry, and on this stack Orca and the registry at
        # times wait on each other until a bus timeout (Orca logs
        # "GenerateMouseEvent failed", the program "keyEventError"): the box
        # may take a minute to come, and Orca may say nothing of it.
        for _ in range(20):
            desde = pulsar(v, "KP_Home")
            linea = lector.oir(desde, "Orca reading the line above")
            if re.search(r"Brasol", " ".join(linea)):
                break
        desde = pulsar(v, "KP_Page_Up")
        lector.esperar(desde, "Información")
        pulsar(v, "KP_Divide")
        acerca = v.programa.ventana("información", plazo=120, activar=False)
        esperar(acerca.activa, "the about box opened by Orca's click taking the keyboard focus", programa=v.programa)
        pulsar(acerca, "alt+F4", activar=False)
        v.programa.esperar_cierre("información")

        # No field was heard with its brackets and colons spelled out.
        for linea in lector.lineas():
            if re.search(r"Resistencia|Intensidad|Tiempo t|Potencia P|Calor Q", linea):
                lector.afirmar(not DELETREO.search(linea), linea, "a field's punctuation spelled out")
    except (Fallo, AssertionError) as e:
        # A step of the program that failed because Orca had ended meanwhile,
        # or because Orca left the program's keys unanswered: Qt hands every
        # key to the screen reader's listener first and holds it until the
        # answer comes, or until D-Bus gives up on it (NoReply, after 25 s).
        if not isinstance(e, (OrcaCallado, OrcaErroneo)):
            lector.comprobar()
            if programa is not None and SIN_RESPUESTA in programa.salida():
                raise OrcaCallado(f"Orca left the program's keys unanswered ({SIN_RESPUESTA}), and then: {e}") from e
        raise
    finally:
        with open(os.path.join(salida, "transcripcion.txt"), "w") as f:
            for i, (tecla, _) in enumerate(marcas):
                f.write(f"[{tecla}]\n")
                for linea in tramo(i):
                    f.write(f"    {linea}\n")
        if programa is not None:
            programa.terminar()
        lector.terminar(procesos)
