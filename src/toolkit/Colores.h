// Colours of the window layer: the colours the definitions name, resolved
// against the desktop's palette, and made readable on a dark one.
#pragma once

#include <QColor>

#include <cstdint>

class QPalette;

// A colour: 0x00BBGGRR for a fixed colour; a system colour has the top bit
// set and follows the desktop's palette.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clTeal = 0x808000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clNavy = 0x800000;

constexpr TColor clBackground = 0x80000001;  // the desktop colour
constexpr TColor clWindow = 0x80000005;      // the background of entry fields
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clInfoBk = 0x80000018;   // hint window background
constexpr TColor clDefault = 0x20000000;  // "take the parent's"

// A system colour is looked up in the current palette on every call, so a
// control that resolves its colours again after a palette change follows
// the desktop's light or dark scheme; a fixed colour is itself.
bool EsColorDelSistema(TColor color);
QColor ResolverColor(TColor color);

// Readable text on dark desktops. A palette is dark when the window face
// (clBtnFace) or the fields' background (clWindow) is darker than mid-grey.
// On a dark palette the header's blue (clBackground) is darkened, keeping
// its hue, to the darkness of the window; a text colour is then resolved
// against the background it is drawn on: a fixed colour keeps its hue and is
// lightened until it reads at ContrasteMinimo, and a background's system
// colour used for text (the marker lit in clInfoBk) is first turned from
// dark to light. On a light palette every colour is the one defined.
constexpr double ContrasteMinimo = 4.5;
bool EsPaletaOscura();
QColor ResolverColorDeTexto(TColor texto, TColor fondo);
// Relative luminance (0 black, 1 white) and the contrast ratio between two
// colours (1 to 21), as the usual accessibility measures define them.
double Luminancia(const QColor& color);
double Contraste(const QColor& a, const QColor& b);

// The keyboard focus, seen on dark desktops. Fusion draws the frame of a
// focused field or button, and the ring of a focused radio button, in the
// palette's highlight made darker, and the ring of every radio button in
// the window colour made darker; on a dark palette both sink into the dark
// around them. ResolverContornos gives the colours to hand Fusion for those
// lines instead, each keeping its hue: the highlight and the window colour
// lightened until the line Fusion makes of them reads at
// ContrasteMinimoContorno at least on what lies beside it (the window, a
// field's background, a button's face; for a ring, the group's background
// and the circle's inside), and where a button's face stays too light for
// its frame, the button colour darkened. On a light palette all three are
// the palette's own.
constexpr double ContrasteMinimoContorno = 3.0;
struct Contornos {
    QColor resaltado;  // for QPalette::Highlight
    QColor ventana;    // for QPalette::Window, where a radio button's ring is drawn
    QColor boton;      // for QPalette::Button, where a button's face is drawn
};
Contornos ResolverContornos(const QPalette& paleta);
