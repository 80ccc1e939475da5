// Fonts of the window layer: the fonts the definitions name, as Qt fonts,
// and the faces behind those names made available.
#pragma once

#include "Colores.h"

#include <QFont>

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

// The face that stands in for the bitmap face "MS Sans Serif" where that is
// not installed (Debian's fonts-wine is not in every release): drawn from
// outlines, smoothed as the desktop asks, with its own bold and italic, and
// in every Debian release (fonts-liberation2, or fonts-liberation from
// Debian 13 on). Its letters are wider than the bitmap face's at the same
// size: at 11 px two captions of the main window pass their controls by a
// pixel, at 10 px every caption of both windows fits from 100 % to 200 %
// (tests/ventanas/test_textos_caben.cpp), so it is drawn a pixel smaller.
inline constexpr char kCaraSustituta[] = "Liberation Sans";
constexpr int TamanoSustituto(int px) { return px - 1; }

// Makes the fonts that the definitions name available under those names:
// the bitmap-metric "MS Sans Serif" shipped for Wine (or, where it is not
// installed, kCaraSustituta in its place), and the free face closest to
// "Comic Sans MS". Called once at start-up.
void RegistrarFuentes();

// Reads the system's font configuration and its caches, in a locale of its
// own: start-up runs it on a thread of its own while Qt starts, and sets the
// program's locale, on the main one. That reading is the largest part of a
// start after Qt's own. Done before RegistrarFuentes or any other use of a
// font; a font used first reads the configuration itself.
void PrepararFuentes();
