// Colours, fonts and pictures of the window layer.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRawFont>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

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

// A face drawn by hand at a few pixel sizes, with no outlines to scale
// ("MS Sans Serif" from Wine: 13, 16 and 20 px, for 100, 125 and 150 %).
// At a screen ratio that a strike was drawn for, that strike is used; at any
// other, a strike is enlarged as a whole: by a whole factor pixel for pixel
// (13 px doubled at 200 %); otherwise the 100 % strike, enlarged pixel for
// pixel to the next whole factor and reduced smoothly to the ratio, which
// keeps its proportions and its weight (the larger strikes are drawn with
// other proportions). Bold is the strike drawn twice one pixel apart, one
// pixel wider per character; italic slants the strike by one pixel every
// four rows.
struct TrazoDeMapa {
    QRawFont Fuente;      // the strike, at its own pixel size
    double Aumento = 1;   // how much the strike's pixels are enlarged
    bool Entero = false;  // by a whole factor: pixel for pixel
    // The strike drawn at 100 %, whose widths place the characters, and the
    // ratio.
    QRawFont Base;
    double Ratio = 1;
    bool Negrita = false;
    bool Cursiva = false;
};
// How far italic moves a row of a strike: one pixel to the right for every
// four rows above the baseline, to the left below it.
inline int InclinacionDeFila(int ascenso, int fila) { return static_cast<int>(std::floor((ascenso - 1 - fila) / 4.0)); }
// Null for a font drawn from outlines, which Qt scales by itself.
std::optional<TrazoDeMapa> TrazoPara(const QFont& fuente, double ratio);
// How many strikes have been loaded so far: none while every ratio is 100 %.
int TrazosCargados();
// Lets go of the strikes, which hold Qt's font engines: the application
// calls it before Qt ends. They are loaded again if needed.
void LiberarTrazos();
// The width of a text at 100 %, emboldening included.
int AnchoTexto(const QFont& fuente, const QString& texto);

// Makes the fonts that the definitions name available under those names:
// the bitmap-metric "MS Sans Serif" shipped for Wine, and the free face
// closest to "Comic Sans MS". Called once at start-up.
void RegistrarFuentes();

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
