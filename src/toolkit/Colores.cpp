#include "Colores.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

bool EsColorDelSistema(TColor color) { return (color & 0x80000000U) != 0; }

namespace {

QColor ColorDeLaPaleta(TColor color) {
    const QPalette paleta = QApplication::palette();
    switch (color) {
    case clBtnFace: return paleta.color(QPalette::Window);
    case clWindow: return paleta.color(QPalette::Base);
    case clWindowText: return paleta.color(QPalette::WindowText);
    case clInfoBk: return paleta.color(QPalette::ToolTipBase);
    // Linux desktops have no single desktop colour to ask for; this is the
    // classic one.
    case clBackground: return QColor(58, 110, 165);
    default:
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    }
}

double Lineal(double canal) { return canal <= 0.04045 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4); }

// The colour of that hue and saturation at an HSL lightness, in whole
// 8-bit channels as it is drawn.
QColor ConLuminosidad(const QColor& color, double luminosidad) {
    const float tono = color.hslHueF();
    const QColor c =
        QColor::fromHslF(tono < 0 ? 0 : tono, tono < 0 ? 0 : color.hslSaturationF(), static_cast<float>(luminosidad));
    return QColor(c.red(), c.green(), c.blue());
}

// The HSL lightness between `desde` and `hasta` closest to `desde` at which
// `cumple` holds, given that it holds at `hasta` and its truth changes once.
template <class Condicion>
QColor BuscarLuminosidad(const QColor& color, double desde, double hasta, const Condicion& cumple) {
    if (cumple(ConLuminosidad(color, desde))) return ConLuminosidad(color, desde);
    for (int i = 0; i < 24; ++i) {
        const double medio = (desde + hasta) / 2;
        (cumple(ConLuminosidad(color, medio)) ? hasta : desde) = medio;
    }
    return ConLuminosidad(color, hasta);
}

const double kLuminanciaGrisMedio = Luminancia(QColor(128, 128, 128));

}  // namespace

double Luminancia(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * Lineal(c.redF()) + 0.7152 * Lineal(c.greenF()) + 0.0722 * Lineal(c.blueF());
}

double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool EsPaletaOscura() {
    return Luminancia(ColorDeLaPaleta(clBtnFace)) < kLuminanciaGrisMedio ||
           Luminancia(ColorDeLaPaleta(clWindow)) < kLuminanciaGrisMedio;
}

QColor ResolverColor(TColor color) {
    const QColor c = ColorDeLaPaleta(color);
    if (color != clBackground || !EsPaletaOscura()) return c;
    // The header sinks to the darkness of the window, in its own blue.
    const double tope = std::min(Luminancia(ColorDeLaPaleta(clBtnFace)), Luminancia(ColorDeLaPaleta(clWindow)));
    if (Luminancia(c) <= tope) return c;
    return BuscarLuminosidad(c, c.lightnessF(), 0, [&](const QColor& x) { return Luminancia(x) <= tope; });
}

QColor ResolverColorDeTexto(TColor texto, TColor fondo) {
    QColor c = ResolverColor(texto);
    if (texto == clWindowText || !EsPaletaOscura()) return c;
    // A background's colour lights up a text in the dark by its mirror image.
    if (EsColorDelSistema(texto) && c.lightnessF() < 0.5) c = ConLuminosidad(c, 1 - c.lightnessF());
    const QColor bajo = ResolverColor(fondo);
    if (Contraste(c, bajo) >= ContrasteMinimo) return c;
    return BuscarLuminosidad(c, c.lightnessF(), 1,
                             [&](const QColor& x) { return Contraste(x, bajo) >= ContrasteMinimo; });
}

namespace {

// What Fusion draws the outline of a focused control in: the highlight a
// fifth darker, brought down to HSL lightness 160 while it is still bright.
QColor ContornoDeFoco(const QColor& resaltado) {
    QColor c = resaltado.darker(125);
    if (c.value() > 160) c.setHsl(c.hue(), c.saturation(), 160);
    return c;
}

// What Fusion draws a radio button's ring in: the window colour a third
// darker.
QColor Anillo(const QColor& ventana) { return ventana.darker(150); }

// The lightest part of the face Fusion draws a button with, from the
// button colour: on a dark palette up to half as light again.
QColor CaraDeBoton(const QColor& boton) { return boton.lighter(155); }

// The least contrast of a line in `color` with the colours beside it.
double ContrasteConVecinos(const QColor& color, const std::vector<QColor>& vecinos) {
    double minimo = 21;
    for (const QColor& v : vecinos) minimo = std::min(minimo, Contraste(color, v));
    return minimo;
}

}  // namespace

Contornos ResolverContornos(const QPalette& paleta) {
    const QColor resaltado = paleta.color(QPalette::Highlight);
    const QColor ventana = paleta.color(QPalette::Window);
    const QColor boton = paleta.color(QPalette::Button);
    if (!EsPaletaOscura()) return {resaltado, ventana, boton};
    const QColor campo = paleta.color(QPalette::Base);
    // The lines are a pixel wide and smoothed along curves, which mixes a
    // little of what lies beside them into their pixels: their colours aim
    // a fifth above the contrast the pixels must keep.
    const double meta = ContrasteMinimoContorno * 1.2;
    const auto legible = [meta](std::vector<QColor> vecinos, auto linea) {
        return [vecinos = std::move(vecinos), linea, meta](const QColor& x) {
            return ContrasteConVecinos(linea(x), vecinos) >= meta;
        };
    };
    const QColor foco = BuscarLuminosidad(resaltado, resaltado.lightnessF(), 1,
                                          legible({ventana, campo, CaraDeBoton(boton)}, ContornoDeFoco));
    // Fusion's frame cannot be lightened past a middle grey, which a
    // button's face, lighter than the window, may still stand too close to:
    // the face is then darkened, in its hue, until the frame reads on it.
    const auto cara = legible({ContornoDeFoco(foco)}, CaraDeBoton);
    return {foco, BuscarLuminosidad(ventana, ventana.lightnessF(), 1, legible({ventana, campo}, Anillo)),
            BuscarLuminosidad(boton, boton.lightnessF(), 0, cara)};
}
