/*
 * Places a caption's characters at whole pixels, so that the strike's letters span the width their
 * 100 % layout takes when multiplied by `paso`. Letters keep their own ink width; only the gaps
 * between them give way. Colocar runs the steps in order: it finds the inked letters, proposes
 * gaps, measures the pixels left over or lacking, narrows or widens the gaps, and turns the result
 * into origins.
 */
#include "Colocacion.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace colocacion {

namespace {

// Half away from zero, as Qt rounds a position.
int Redondear(double x) { return static_cast<int>(std::lround(x)); }

}  // namespace

std::vector<Letra> Letras(const std::vector<Caracter>& caracteres) {
    std::vector<Letra> letras;
    int xBase = 0, xPropio = 0;
    for (std::size_t i = 0; i < caracteres.size(); ++i) {
        const Caracter& c = caracteres[i];
        // A character without ink in either strike gives no letter but still moves both pens, so
        // it survives as a wider gap and a jump in `i`.
        if (c.tinta.hay && c.tintaBase.hay)
            letras.push_back({i, xBase + c.tintaBase.izquierda, xBase + c.tintaBase.derecha, c.tinta.izquierda,
                              c.tinta.derecha - c.tinta.izquierda, xPropio});
        xBase += c.avanceBase;
        xPropio += c.avance;
    }
    return letras;
}

std::vector<Hueco> Huecos(const std::vector<Letra>& letras, double paso) {
    std::vector<Hueco> huecos;
    for (std::size_t k = 0; k + 1 < letras.size(); ++k) {
        const Letra& antes = letras[k];
        const Letra& despues = letras[k + 1];
        const int g = despues.izquierda - antes.derecha;
        // Letters that touch or overlap at 100 % keep that distance unscaled, with minimum and
        // maximum equal, so later steps cannot move them. An index jump above one marks a space:
        // "a b" has letters 0 and 2.
        Hueco h{g * paso, g, g, g, despues.i - antes.i > 1};
        if (g > 0) {
            const int propio =
                despues.xPropio + despues.izquierdaPropia - (antes.xPropio + antes.izquierdaPropia + antes.ancho);
            h.minimo = 1;
            // With a 100 % gap of 2 and `paso` 1.5, the share is 3 and the range 1 to 4, so a
            // strike's own gap of 5 starts at 4.
            h.maximo = static_cast<int>(std::ceil(h.ideal)) + 1;
            h.ancho = std::clamp(propio, h.minimo, h.maximo);
        }
        huecos.push_back(h);
    }
    return huecos;
}

int PixelesQueFaltan(const std::vector<Letra>& letras, const std::vector<Hueco>& huecos, double paso) {
    if (letras.empty()) return 0;
    int ancho = 0;
    for (const Letra& l : letras) ancho += l.ancho;
    for (const Hueco& h : huecos) ancho += h.ancho;
    // Positive when the line is too short, negative when too wide. The left end is rounded just as
    // Origenes rounds its start, so closing the difference lands the last letter's right edge on
    // its rounded place.
    return Redondear(letras.back().derecha * paso) - Redondear(letras.front().izquierda * paso) - ancho;
}

namespace {

// The gap that can still narrow and stands furthest above its share; the
// first of equals.
Hueco* MasAnchoQueSuParte(std::vector<Hueco>& huecos) {
    Hueco* elegido = nullptr;
    for (Hueco& h : huecos)
        if (h.ancho > h.minimo && (!elegido || h.ancho - h.ideal > elegido->ancho - elegido->ideal)) elegido = &h;
    return elegido;
}

// The space between words that can still widen and stands furthest below
// its share; the first of equals.
Hueco* EspacioMasEstrechoQueSuParte(std::vector<Hueco>& huecos) {
    Hueco* elegido = nullptr;
    for (Hueco& h : huecos)
        if (h.espacio && h.ancho < h.maximo && (!elegido || h.ideal - h.ancho > elegido->ideal - elegido->ancho))
            elegido = &h;
    return elegido;
}

}  // namespace

std::vector<Hueco> Encoger(std::vector<Hueco> huecos, int pixeles) {
    for (; pixeles > 0; --pixeles) {
        // Chosen anew for each pixel: widths 3 and 3 with shares 2.25 and 1.5 narrow the second
        // gap first, then the first. Once every gap is at its minimum, the line stays too wide.
        Hueco* h = MasAnchoQueSuParte(huecos);
        if (!h) break;
        --h->ancho;
    }
    return huecos;
}

std::vector<Hueco> Ensanchar(std::vector<Hueco> huecos, int pixeles) {
    // The spaces between words first, where a pixel more shows least.
    for (; pixeles > 0; --pixeles) {
        Hueco* h = EspacioMasEstrechoQueSuParte(huecos);
        if (!h) break;
        ++h->ancho;
    }
    // Then every gap that can still widen, one pixel to every so many of
    // them, evenly along the caption.
    while (pixeles > 0) {
        std::vector<Hueco*> abiertos;
        for (Hueco& h : huecos)
            if (h.ancho < h.maximo) abiertos.push_back(&h);
        if (abiertos.empty()) break;
        const int reparto = std::min(pixeles, static_cast<int>(abiertos.size()));
        const std::size_t r = static_cast<std::size_t>(reparto), a = abiertos.size();
        // The pixels due to the first `j` gaps, rounded. It runs from 0 to `r`, in steps of at
        // most one because `r` never exceeds `a`, so no gap passes its maximum. For 2 pixels over
        // 5 gaps the totals are 0, 0, 1, 1, 2, 2: the second and fourth widen.
        const auto hasta = [&](std::size_t j) { return static_cast<int>((j * r + a / 2) / a); };
        for (std::size_t j = 0; j < abiertos.size(); ++j) abiertos[j]->ancho += hasta(j + 1) - hasta(j);
        pixeles -= reparto;
    }
    return huecos;
}

std::vector<int> Origenes(const std::vector<Caracter>& caracteres, const std::vector<Letra>& letras,
                          const std::vector<Hueco>& huecos, double paso) {
    std::vector<int> origenes(caracteres.size(), 0);
    int x = letras.empty() ? 0 : Redondear(letras.front().izquierda * paso);
    std::size_t k = 0;
    for (std::size_t i = 0; i < caracteres.size(); ++i) {
        if (k < letras.size() && letras[k].i == i) {
            // `x` follows the left edge of the ink, so the strike's own left offset is taken off
            // to get the origin.
            origenes[i] = x - letras[k].izquierdaPropia;
            x += letras[k].ancho + (k < huecos.size() ? huecos[k].ancho : 0);
            ++k;
        } else if (i > 0) {
            // An inkless character leaves `x` alone, since the gap before the next letter already
            // covers it.
            origenes[i] = origenes[i - 1] + caracteres[i - 1].avance;
        }
    }
    return origenes;
}

Colocacion Colocar(const std::vector<Caracter>& caracteres, double paso) {
    const std::vector<Letra> letras = Letras(caracteres);
    std::vector<Hueco> huecos = Huecos(letras, paso);
    const int faltan = PixelesQueFaltan(letras, huecos, paso);
    if (faltan < 0) huecos = Encoger(std::move(huecos), -faltan);
    if (faltan > 0) huecos = Ensanchar(std::move(huecos), faltan);

    Colocacion c;
    c.origenes = Origenes(caracteres, letras, huecos, paso);
    for (const Hueco& h : huecos) c.huecos.push_back(h.ancho);
    for (const Caracter& car : caracteres) c.anchoBase += car.avanceBase;
    // A character of the strike may reach past the caption's width at 100 %.
    c.ancho = static_cast<int>(std::ceil(c.anchoBase * paso));
    for (std::size_t i = 0; i < caracteres.size(); ++i)
        c.ancho = std::max(c.ancho, c.origenes[i] + caracteres[i].avance);
    return c;
}

}  // namespace colocacion
