// The bitmap face: which of its strikes draws a caption at a screen ratio,
// and the caption drawn from that strike in device pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <cmath>
#include <optional>
#include <vector>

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
//
// The strike TrazoPara chose for a font at a ratio, and how it is drawn
// there.
struct TrazoElegido {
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
std::optional<TrazoElegido> TrazoPara(const QFont& fuente, double ratio);
// How many strikes have been loaded so far: none while every ratio is 100 %.
int TrazosCargados();
// Lets go of the strikes, which hold Qt's font engines; done by itself as
// Qt's application object goes (qAddPostRoutine). They are loaded again if
// needed.
void LiberarTrazos();
// The width of a text at 100 %, emboldening included.
int AnchoTexto(const QFont& fuente, const QString& texto);

// The family the windows name for their captions.
inline constexpr char kFamiliaDeMapa[] = "MS Sans Serif";
// Registers the bitmap-metric "MS Sans Serif" shipped for Wine, as the
// bitmap face, from where Debian's fonts-wine puts it or wherever
// fontconfig finds a face of that family; false when none is installed.
bool RegistrarCaraDeMapa();
// Whether the bitmap face was registered.
bool HayCaraDeMapa();
// For the tests: RegistrarCaraDeMapa finds no face from then on, as on a
// system without one, so that the face that stands in can be tested on any
// machine. Called before the application starts.
void EsconderCaraDeMapa();

// A one-line caption drawn from the strike in device pixels, in `color`,
// emboldened, slanted and enlarged as the strike says; the character at
// `subrayado` (-1 for none) underlined. `avanceEnPixeles` is set to the
// caption's width at 100 % times the ratio, by which it is aligned.
QImage TextoEnPixeles(const TrazoElegido& t, const QString& texto, int subrayado, const QColor& color,
                      double& avanceEnPixeles);
