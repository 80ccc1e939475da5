// The bitmap face: which of its strikes draws a caption at a screen ratio,
// and the caption drawn from that strike in device pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <cmath>
#include <cstddef>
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

// Where the characters of a caption stand in a strike, in whole pixels:
// plain data in and out, so that the rule can be followed, and tested,
// with no font at hand. TextoEnPixeles reads each character's ink and
// advance from the fonts and draws what Colocar returns.
//
// The strikes are not drawn to one another's widths, so placing characters
// at their 100 % places times the ratio leaves holes after narrow ones and
// runs others together. Instead each gap between the ink of two characters
// is the strike's own, as its letters were drawn to stand, kept between one
// pixel (never closed where it is open at 100 %) and one pixel more than
// the gap at 100 % times the ratio; characters that touch at 100 % touch.
// The caption's ink then spans what it spans at 100 % times the ratio: the
// pixels it lacks go to the spaces between words first, then evenly over
// the gaps, and the pixels it has too many come from the gaps furthest
// above their share. Characters with no ink (spaces) count as gap.
namespace colocacion {

// The columns that a character inks, from its origin, the right one past
// the last; none for a space.
struct Tinta {
    int izquierda = 0, derecha = 0;
    bool hay = false;
};

// A character of the caption, in the strike and at 100 %, emboldening
// included (a bold character inks one more column and advances one more).
struct Caracter {
    Tinta tinta;  // in the strike
    int avance = 0;
    Tinta tintaBase;  // at 100 %
    int avanceBase = 0;
};

// A character that inks both in the strike and at 100 %: the letters are
// what the gaps stand between.
struct Letra {
    std::size_t i = 0;               // its place in the caption
    int izquierda = 0, derecha = 0;  // its ink at 100 %, from the start of the caption
    int izquierdaPropia = 0;         // its ink in the strike, from its origin
    int ancho = 0;                   // of its ink in the strike
    int xPropio = 0;                 // its origin when set by the strike's own advances
};

// The gap after a letter, in the strike's pixels.
struct Hueco {
    double ideal = 0;  // the gap at 100 % times the ratio
    int minimo = 0, maximo = 0, ancho = 0;
    bool espacio = false;  // between words: a character with no ink stands in it
};

// Where a caption's characters stand, in the strike's pixels.
struct Colocacion {
    std::vector<int> origenes;  // of every character
    std::vector<int> huecos;    // the width of every gap between two letters
    int ancho = 0;              // of the whole line
    int anchoBase = 0;          // of the line at 100 %
};

// The steps, in the order Colocar takes them. `paso` is how many pixels of
// the strike stand for one pixel at 100 %: the ratio, over the enlargement
// the strike is drawn with.
//
// 1. The characters that ink both in the strike and at 100 %.
std::vector<Letra> Letras(const std::vector<Caracter>& caracteres);
// 2. The gap after every letter but the last: the strike's own, within
//    what the gap at 100 % allows.
std::vector<Hueco> Huecos(const std::vector<Letra>& letras, double paso);
//    How many pixels the letters and gaps lack to span what the ink spans
//    at 100 % times the ratio; negative for pixels they have too many.
int PixelesQueFaltan(const std::vector<Letra>& letras, const std::vector<Hueco>& huecos, double paso);
// 3. `pixeles` taken from the gaps, one at a time from the gap furthest
//    above its share, none below its least.
std::vector<Hueco> Encoger(std::vector<Hueco> huecos, int pixeles);
// 4. `pixeles` given to the gaps: to the spaces between words first, the
//    one furthest below its share each time, then evenly along the caption;
//    none above its most.
std::vector<Hueco> Ensanchar(std::vector<Hueco> huecos, int pixeles);
// 5. Every character's origin: a letter's from where its ink starts, any
//    other character's after the one before it.
std::vector<int> Origenes(const std::vector<Caracter>& caracteres, const std::vector<Letra>& letras,
                          const std::vector<Hueco>& huecos, double paso);
// The five steps, and the width of the line.
Colocacion Colocar(const std::vector<Caracter>& caracteres, double paso);

}  // namespace colocacion

// A one-line caption drawn from the strike in device pixels, in `color`,
// emboldened, slanted and enlarged as the strike says; the character at
// `subrayado` (-1 for none) underlined. `avanceEnPixeles` is set to the
// caption's width at 100 % times the ratio, by which it is aligned.
QImage TextoEnPixeles(const TrazoDeMapa& t, const QString& texto, int subrayado, const QColor& color,
                      double& avanceEnPixeles);
