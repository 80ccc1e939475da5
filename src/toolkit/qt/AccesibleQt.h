// What assistive technology (a screen reader, through the platform's
// accessibility bus) is told about the widgets of this layer: one accessible
// interface per widget class, made by one factory installed at start-up.
// Labels, entry fields and progress bars keep Qt's own interfaces.
#pragma once

class QAbstractButton;
class QLabel;
class QString;
class QWidget;

// Installs the factory; once per process, before any window is shown.
void InstalarAccesibilidad();

// A widget that only decorates (a frame, a separator, a picture repeating
// what a text says) is left out of the tree that assistive technology reads.
void MarcarDecorativo(QWidget* widget);
bool EsDecorativo(const QWidget* widget);

// A caption as a screen reader should say it: its words, without the
// brackets, parentheses, colons and slashes that a screen reader spells
// out; a colon, a semicolon, a slash or an opening bracket becomes a comma.
// The keys named in capitals as on the keyboard, "ESC" and "ENTER", are
// written as words ("Esc", "Enter"), which a screen reader says as the key
// is called rather than letter by letter.
// "Resistencia(R) [Ohms]:" is said "Resistencia R, Ohms".
QString TextoHablado(const QString& texto);

// Names a button by its caption as it is said, without the ampersand that
// marks its accelerator: "&Salir/ESC" is "Salir, Esc". Called whenever the
// caption changes.
void NombrarBoton(QAbstractButton* boton);

// Names a label, and the control it names (its buddy), by its caption as
// it is said. Called whenever the caption or the buddy changes; the new
// names are announced.
void NombrarPorRotulo(QLabel* rotulo);

// What a screen reader reads after the control's name and role when the
// control takes the focus, as it is said.
void Describir(QWidget* widget, const QString& texto);

// A window with nothing to focus (a box of texts) is read by its texts: its
// description is what its labels say, in order, and the labels are tied to
// it, so that a screen reader reads them once, with the window's title.
void LeerPorSusTextos(QWidget* ventana);
