"""Start-up under Qt's GTK platform theme, the default under GNOME, which runs
gtk_init while the program reads the font configuration on a thread of its
own. That thread relies on nothing changing the environment meanwhile but
the start-up token's removal; the program checks it and would say so on
standard error. Here it says nothing, and the window works as usual."""


def test_tema_gtk(abrir):
    p = abrir(entorno={"QT_QPA_PLATFORMTHEME": "gtk3", "DESKTOP_STARTUP_ID": "brasol-prueba_TIME0"})
    v = p.ventana("Brasol")
    with open(f"/proc/{p.pid}/maps", encoding="utf-8") as f:
        mapas = f.read()
    assert "libqgtk3" in mapas and "libgtk-3" in mapas, \
        "the GTK platform theme did not load: install qt6-gtk-platformtheme"
    v.teclas("Escape")
    assert p.esperar_fin() == 0
    assert "environment changed" not in p.salida(), p.salida()
