"""Started with no display to connect to, the program ends with exit code 1
and one line on standard error that says it needs a graphical display: no
abort, no core dump, none of Qt's own lines. Needs no X session."""
import os
import subprocess


def test_sin_pantalla(tmp_path):
    entorno = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    entorno.update(XDG_RUNTIME_DIR=str(tmp_path), LC_ALL="C.UTF-8")
    r = subprocess.run([os.environ["BRASOL_PROGRAMA"]], env=entorno, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=30)
    assert r.returncode == 1, r.stderr
    assert r.stdout == ""
    assert len(r.stderr.splitlines()) == 1, r.stderr
    assert "needs a graphical display" in r.stderr
