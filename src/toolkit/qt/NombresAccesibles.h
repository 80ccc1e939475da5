// What a screen reader is told of a widget through the widget itself: its
// name and its description as they are said, and whether it is left out.
// The accessible interfaces of qt/AccesibleQt, and Qt's own, read them; the
// widgets of qt/WidgetsQt name themselves here without knowing those
// interfaces.
#pragma once

class QAbstractButton;
class QLabel;
class QString;
class QWidget;

// A widget that only decorates (a frame, a separator, a picture repeating
// what a text says) is left out of the tree that assistive technology reads.
void MarcarDecorativo(QWidget* widget);
bool EsDecorativo(const QWidget* widget);

// A caption without the ampersands that mark its accelerator; "&&" leaves
// one.
QString SinAmpersand(QString texto);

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

// Names a label, and the control it names (null: none), by its caption as
// it is said. Called whenever the caption or the named control changes; the
// new names are announced. The label is not the control's Qt buddy: a
// screen reader that reads a control with its labelling label keeps that
// label's text a while, and would read an old caption with the new name.
void NombrarPorRotulo(QLabel* rotulo, QWidget* nombrado);
// The control that a label named and names no longer.
void OlvidarRotulo(QWidget* nombrado);

// Names a control that has no text of its own (a picture).
void Nombrar(QWidget* widget, const QString& nombre);

// What a screen reader says with the control's name when the control takes
// the focus, and its description, read after that (both as said). What
// changes while the program runs goes with the name: a screen reader reads
// the name afresh each time, while one may keep a description it read a
// moment ago.
void FijarContexto(QWidget* widget, const QString& contexto, const QString& descripcion);

// A message box is read with the button that has the focus: its message
// is that button's description, and its labels are tied to the button.
// A box that a key opens is announced by a screen reader such as Orca 48
// while it still handles that key, whose echo then cuts the announcement
// off; the focused button is read after that.
void LeerConSuBoton(QWidget* caja, QWidget* boton);

// A window with nothing to focus (a box of texts) is read by its texts: its
// description is what its labels say, in order, and the labels are tied to
// it, so that a screen reader reads them once, with the window's title.
void LeerPorSusTextos(QWidget* ventana);
