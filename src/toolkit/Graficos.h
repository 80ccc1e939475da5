// Colours, fonts and pictures of the window layer.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>

#include <cstdint>
#include <string>
#include <thread>

#include "Recursos.h"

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

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the window definitions give it: Height is negative for a
// character height in pixels, as in the definitions.
struct TFontDef {
    const char* Name;
    int Height;
    TFontStyles Style;
    TColor Color;
};

QFont FuenteQt(const TFontDef& fuente);

// Makes the fonts that the definitions name available under those names:
// the bitmap-metric "MS Sans Serif" shipped for Wine, and the free face
// closest to "Comic Sans MS". Called once at start-up.
void RegistrarFuentes();

// Reads the system's font configuration and its caches on a thread of its
// own, started before Qt so that the two overlap: that reading is the
// largest part of a start after Qt's own. Join it before RegistrarFuentes
// or any other use of a font; the thread object joins it when it goes. Not
// joinable when no thread could be started.
std::jthread PrepararFuentes();

// Pictures held by a window definition, decoded from the embedded files:
// the one place where pictures are loaded. A picture that does not decode,
// which only the run can tell, throws an Exception naming the file.
// An icon gives its image closest to 32 px.
QImage CargarImagen(const recursos::Incrustado& recurso);
// The same picture drawn at twice the size; null when it has none.
QImage CargarImagenDoble(const recursos::Incrustado& recurso);
// Every image of an icon, for a window: the desktop picks the size it draws
// in the title bar, the task bar or the window switcher.
QIcon CargarIcono(const recursos::Incrustado& recurso);
