"""Started with no display to connect to, the program ends with exit code 1
and one line on standard error that says it needs a graphical display: no
abort, no core dump, none of Qt's own lines.

The reason in that line is built from Qt's own messages, three of them
matched by their words (src/toolkit/Arranque.cpp, MotivoDelFallo): xcb's
"could not connect to display", said as "no X display is set"; the plugin
loader's "... even though it was found", left out; and, from Qt 6.5 on, its
"... is needed to load the Qt xcb platform plugin", left out when another
reason is given. The line is compared whole, so that this test fails when
a Qt release words any of them otherwise. Needs no X session."""
import os
import subprocess


def test_sin_pantalla(tmp_path):
    entorno = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    entorno.update(XDG_RUNTIME_DIR=str(tmp_path), LC_ALL="C.UTF-8")
    programa = os.environ["BRASOL_PROGRAMA"]
    r = subprocess.run([programa], env=entorno, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=30)
    assert r.returncode == 1, r.stderr
    assert r.stdout == ""
    assert r.stderr == (f"{os.path.basename(programa)}: needs a graphical display, and none could be opened: "
                        "no X display is set (DISPLAY is empty)\n")
