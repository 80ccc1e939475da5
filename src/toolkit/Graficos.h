// Colours, fonts and pictures of the window layer.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <cstdint>
#include <string>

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
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clInfoBk = 0x80000018;   // hint window background
constexpr TColor clDefault = 0x20000000;  // "take the parent's"

QColor ResolverColor(TColor color);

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

// Pictures held by a window definition, decoded from the embedded files.
struct TJPEGImage {
    static QImage Cargar(const char* recurso);
};
struct TIcon {
    // The image of the icon closest to the given size.
    static QImage Cargar(const char* recurso, int tamano = 32);
    // Every image of the icon, for a window: the desktop picks the size it
    // draws in the title bar, the task bar or the window switcher.
    static QIcon CargarTodas(const char* recurso);
};
