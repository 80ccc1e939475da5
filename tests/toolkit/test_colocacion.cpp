// Where a caption's characters stand in a strike of the bitmap face: the
// placement's steps, from each character's ink and advances and the step
// between the strike and 100 %, to the gaps, the origins and the width.
// The characters are made up, so that every expected value can be worked
// out by hand from the rule written in Colocacion.h.
#include "Colocacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using colocacion::Caracter;
using colocacion::Hueco;

// A character that inks columns [izquierda, derecha) from its origin, in
// the strike and at 100 %.
Caracter Letra(int izquierda, int derecha, int avance, int izquierdaBase, int derechaBase, int avanceBase) {
    return {{izquierda, derecha, true}, avance, {izquierdaBase, derechaBase, true}, avanceBase};
}
Caracter Espacio(int avance, int avanceBase) { return {{}, avance, {}, avanceBase}; }

// The characters at 100 %: a inks [0,5) and advances 6, b [1,5) and 6, c
// [0,4) and 5, i [1,2) and 3, a space advances 3. "ab c" then has its
// letters' ink at [0,5), [7,11) and [15,19): gaps of 2 and, across the
// space, 4.
Caracter Identico(char c) {
    switch (c) {
    case 'a': return Letra(0, 5, 6, 0, 5, 6);
    case 'b': return Letra(1, 5, 6, 1, 5, 6);
    case 'c': return Letra(0, 4, 5, 0, 4, 5);
    default: return Espacio(3, 3);
    }
}

struct CasoColocacion {
    std::string nombre;
    double paso;
    std::vector<Caracter> caracteres;
    std::vector<int> origenes, huecos;
    int ancho, anchoBase;
};

const CasoColocacion kCasos[] = {
    // The strike itself at 100 %: each character at its own advance.
    {"identidad", 1, {Identico('a'), Identico('b'), Identico(' '), Identico('c')}, {0, 6, 12, 15}, {2, 4}, 20, 20},
    // A strike drawn for 125 % (a [0,6) 7, b [1,6) 7, a space 4, c [0,5)
    // 6): its own gaps, 2 and 5, leave the ink at 23 of the 24 pixels it
    // spans at 100 % times 1.25 (19 × 1.25 rounded); the pixel missing goes
    // to the space, where spread evenly it would go to the gap after a.
    {"ensancha_primero_el_espacio",
     1.25,
     {Letra(0, 6, 7, 0, 5, 6), Letra(1, 6, 7, 1, 5, 6), Espacio(4, 3), Letra(0, 5, 6, 0, 4, 5)},
     {0, 7, 14, 19},
     {2, 6},
     25,
     20},
    // "iiii" in a strike for 150 % (i [1,3) 4): the ink spans 17 - 2 = 15
    // pixels (1.5 and 16.5 rounded), the strike's letters and gaps 14; with
    // no space the pixel goes to the middle one of the three gaps.
    {"ensancha_por_igual_sin_espacios",
     1.5,
     std::vector<Caracter>(4, Letra(1, 3, 4, 1, 2, 3)),
     {1, 5, 10, 14},
     {2, 3, 2},
     18,
     12},
    // "abc" in a strike (a [0,6) 9, b [1,6) 8, c [0,4) 6) whose own gaps,
    // 4 and 2, leave the ink a pixel wider than 16 × 1.25: the pixel comes
    // from the gap furthest above its share, 4 against 2.5 (not 2 against
    // 1.25).
    {"encoge_el_mas_ancho_para_su_parte",
     1.25,
     {Letra(0, 6, 9, 0, 5, 6), Letra(1, 6, 8, 1, 5, 6), Letra(0, 4, 6, 0, 4, 5)},
     {0, 8, 16},
     {3, 2},
     22,
     17},
    // A strike drawn at twice the size, pixel for pixel: everything doubles.
    {"factor_entero_lo_dobla",
     2,
     {Letra(0, 10, 12, 0, 5, 6), Letra(2, 10, 12, 1, 5, 6), Espacio(6, 3), Letra(0, 8, 10, 0, 4, 5)},
     {0, 12, 24, 30},
     {4, 8},
     40,
     20},
    // Letters that touch at 100 % touch in the strike, even where the
    // caption stays a pixel short of its share.
    {"lo_que_se_toca_se_toca", 1.5, {Letra(0, 7, 8, 0, 5, 5), Letra(0, 6, 7, 0, 4, 5)}, {0, 7}, {0}, 15, 10},
    // A gap open at 100 % stays open where the strike's letters would touch.
    {"un_hueco_abierto_no_se_cierra", 1.25, {Letra(0, 7, 7, 0, 5, 6), Letra(0, 6, 7, 1, 5, 6)}, {0, 8}, {1}, 15, 12},
    // A character with no ink before the first letter: the letter stands at
    // its place at 100 % times the ratio (4.5, rounded), not after the
    // strike's space (4).
    {"espacio_delante", 1.5, {Espacio(4, 3), Letra(0, 7, 9, 0, 5, 6)}, {0, 5}, {}, 14, 9},
    {"solo_espacios", 1.5, {Espacio(4, 3), Espacio(4, 3)}, {0, 4}, {}, 9, 6},
    {"vacio", 1.5, {}, {}, {}, 0, 0},
};

TEST(Colocacion, Tabla) {
    for (const CasoColocacion& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        const colocacion::Colocacion r = colocacion::Colocar(c.caracteres, c.paso);
        EXPECT_EQ(r.origenes, c.origenes);
        EXPECT_EQ(r.huecos, c.huecos);
        EXPECT_EQ(r.ancho, c.ancho);
        EXPECT_EQ(r.anchoBase, c.anchoBase);
    }
}

// However many pixels are asked for, no gap goes below its least or above
// its most, and a gap closed at 100 % does not move.
TEST(Colocacion, CadaHuecoEntreSusLimites) {
    const std::vector<Hueco> huecos = {
        {.ideal = 2.5, .minimo = 1, .maximo = 4, .ancho = 2},
        {.ideal = 5, .minimo = 1, .maximo = 6, .ancho = 5, .espacio = true},
        {.ideal = 0, .minimo = 0, .maximo = 0, .ancho = 0},
    };
    const auto anchos = [](const std::vector<Hueco>& hs) {
        std::vector<int> a;
        for (const Hueco& h : hs) a.push_back(h.ancho);
        return a;
    };
    EXPECT_EQ(anchos(colocacion::Encoger(huecos, 100)), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(anchos(colocacion::Ensanchar(huecos, 100)), (std::vector<int>{4, 6, 0}));
    EXPECT_EQ(anchos(colocacion::Encoger(huecos, 0)), anchos(huecos));
    EXPECT_EQ(anchos(colocacion::Ensanchar(huecos, 0)), anchos(huecos));
}

}  // namespace
