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

// Makes the fonts that the definitions name available under those names:
// the bitmap-metric "MS Sans Serif" shipped for Wine, and the free face
// closest to "Comic Sans MS". Called once at start-up.
void RegistrarFuentes();

// Reads the system's font configuration and its caches, in a locale of its
// own: start-up runs it on a thread of its own while Qt starts, and sets the
// program's locale, on the main one. That reading is the largest part of a
// start after Qt's own. Done before RegistrarFuentes or any other use of a
// font; a font used first reads the configuration itself.
void PrepararFuentes();
