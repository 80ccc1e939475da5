// Reading a number text: the rules of the entry fields, with the value of
// the digits computed exactly. A scanner turns the text into what the rules
// read from it (sign, digits, exponent); a converter turns that into the
// double.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "Excepciones.h"
#include "NumerosExactos.h"
#include "Textos.h"

namespace {

constexpr double kInfinito = std::numeric_limits<double>::infinity();

// Only the first 19 significant digits form the integer; they always fit
// in 64 bits (10^19 < 2^64).
constexpr int kCifrasLeidas = 19;
// A written exponent above this reads as infinity or zero without further ado.
constexpr std::int64_t kExponenteMaximo = 4932;

// ---------------------------------------------------------------------------
// The scanner

// What a text says, in the terms of the reading rules.
struct NumeroEscrito {
    enum class Clase { Nada, Infinito, NaN, Cifras };
    Clase clase = Clase::Nada;
    bool negativo = false;
    std::uint64_t mantisa = 0;   // the first 19 significant digits, 0 if all were zeros
    std::int64_t ajuste = 0;     // the power of ten that the point and the dropped digits give
    std::int64_t exponente = 0;  // as written, without its sign, counted only up to just past the limit
    bool exponenteNegativo = false;
};

using Cursor = const unsigned char*;

bool EsCifra(unsigned char c) { return c >= '0' && c <= '9'; }
bool EsBlanco(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

Cursor SaltarBlancos(Cursor p, Cursor fin) {
    while (p < fin && EsBlanco(*p)) ++p;
    return p;
}

// The words, only right after a sign and in capitals.
NumeroEscrito::Clase Palabra(Cursor p, Cursor fin) {
    if (fin - p < 3) return NumeroEscrito::Clase::Nada;
    const std::string_view palabra(reinterpret_cast<const char*>(p), 3);
    if (palabra == "INF") return NumeroEscrito::Clase::Infinito;
    if (palabra == "NAN") return NumeroEscrito::Clase::NaN;
    return NumeroEscrito::Clase::Nada;
}

// Eight characters at once, the first in the lowest byte, so that runs of
// digits are taken eight at a time instead of one multiplication a digit.
std::uint64_t OchoBytes(Cursor p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// Every byte from '0' (0x30) to '9' (0x39): the high half 3, and still 3
// once 6 is added. No byte can carry into the next, since a byte whose high
// half is 3 stays below 0x40 with 6 added.
bool SonOchoCifras(std::uint64_t v) {
    constexpr std::uint64_t kAltas = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kTres = 0x3333333333333333;
    return ((v & kAltas) | (((v + 0x0606060606060606) & kAltas) >> 4)) == kTres;
}

// The value of eight digits: pairs, then fours, then the whole, each step
// one multiplication over all the lanes. A pair is below 100 and a four
// below 10^4, so no lane reaches into its neighbour.
std::uint32_t ValorDeOcho(std::uint64_t v) {
    v -= 0x3030303030303030;
    v = v * 10 + (v >> 8);  // bytes 0, 2, 4 and 6: the pairs, first digit times ten
    constexpr std::uint64_t kPares = 0x000000FF000000FF;
    constexpr std::uint64_t kPorPrimeros = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t kPorSegundos = 1 + (std::uint64_t{10000} << 32);
    return static_cast<std::uint32_t>(((v & kPares) * kPorPrimeros + ((v >> 16) & kPares) * kPorSegundos) >> 32);
}

// The digits from p on, appended to m, which wraps past 19 digits; the
// caller counts them from the cursor returned.
struct Cifras {
    Cursor fin;
    std::uint64_t m;
};
inline Cifras AcumularCifras(Cursor p, Cursor fin, std::uint64_t m) {
    while (fin - p >= 8) {
        const std::uint64_t ocho = OchoBytes(p);
        if (!SonOchoCifras(ocho)) break;
        m = m * 100000000 + ValorDeOcho(ocho);
        p += 8;
    }
    for (; p < fin && EsCifra(*p); ++p) m = m * 10 + (*p - '0');
    return {p, m};
}

// The mantissa of more than 19 digits, one digit at a time: those after the
// 19th significant one are dropped, not rounded, but those before the point
// still move it. [p, fin) holds the digits and at most one point.
void LeerCifrasUnaAUna(Cursor p, Cursor fin, NumeroEscrito& n) {
    int cifras = 0;
    bool decimal = false;
    for (; p < fin; ++p) {
        if (*p == '.') {
            decimal = true;
            continue;
        }
        const unsigned d = *p - '0';
        if (cifras == 0 && d == 0) {
            if (decimal) --n.ajuste;
        } else if (cifras < kCifrasLeidas) {
            n.mantisa = n.mantisa * 10 + d;
            ++cifras;
            if (decimal) --n.ajuste;
        } else if (!decimal) {
            ++n.ajuste;
        }
    }
}

// The mantissa: digits, a point, digits, at least one digit in all. With 19
// digits or fewer, leading zeros included, the integer they form is the
// mantissa and each decimal lowers the power by one; longer ones are read
// again one digit at a time.
Cursor LeerMantisa(Cursor p, Cursor fin, NumeroEscrito& n) {
    const Cursor inicio = p;
    Cifras leidas = AcumularCifras(p, fin, 0);
    const std::ptrdiff_t enteras = leidas.fin - inicio;
    std::ptrdiff_t decimales = 0;
    if (leidas.fin < fin && *leidas.fin == '.') {
        const Cursor primeraDecimal = leidas.fin + 1;
        leidas = AcumularCifras(primeraDecimal, fin, leidas.m);
        decimales = leidas.fin - primeraDecimal;
    }
    p = leidas.fin;
    if (enteras + decimales == 0) return p;
    n.clase = NumeroEscrito::Clase::Cifras;
    if (enteras + decimales <= kCifrasLeidas) {
        n.mantisa = leidas.m;
        n.ajuste = -decimales;
    } else {
        LeerCifrasUnaAUna(inicio, p, n);
    }
    return p;
}

// The exponent. Any exponent past the limit behaves the same: counting
// stops there, so that thirty digits cannot overflow.
void LeerExponente(Cursor p, Cursor fin, NumeroEscrito& n) {
    if (p == fin || (*p != 'e' && *p != 'E')) return;
    ++p;
    if (p < fin && (*p == '+' || *p == '-')) {
        n.exponenteNegativo = *p == '-';
        ++p;
    }
    std::int64_t e = 0;
    for (; p < fin && EsCifra(*p) && e <= kExponenteMaximo; ++p) e = e * 10 + (*p - '0');
    n.exponente = e;
}

// Blanks, a sign, then a word or a mantissa with its exponent; whatever
// follows is ignored.
NumeroEscrito Escanear(std::string_view texto) {
    Cursor p = reinterpret_cast<Cursor>(texto.data());
    const Cursor fin = p + texto.size();
    NumeroEscrito n;
    p = SaltarBlancos(p, fin);
    if (p < fin && (*p == '+' || *p == '-')) {
        n.negativo = *p == '-';
        n.clase = Palabra(++p, fin);
        if (n.clase != NumeroEscrito::Clase::Nada) return n;
    }
    p = LeerMantisa(p, fin, n);
    if (n.clase == NumeroEscrito::Clase::Cifras) LeerExponente(p, fin, n);
    return n;
}

// ---------------------------------------------------------------------------
// The converter

constexpr double kPotencias10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// One past the largest mantissa of a double; every integer up to it is a
// double exactly.
constexpr std::uint64_t kFinDeLaMantisa = std::uint64_t{1} << 53;

// The product of a normalised 64-bit mantissa and a table entry has 191 or
// 192 bits; below the top 53 that make the double lie 191 - 53 = 138 bits,
// one more when the top bit is set.
constexpr int kBitsBajoLaMantisa = 3 * 64 - 1 - 53;
// The fast reading gives normal doubles below 2^1023 only: biased exponents
// 1 to 2045. 2046 is [2^1023, 2^1024), where the rules cut toward zero.
constexpr std::int64_t kSesgadoMinimo = 1;
constexpr std::int64_t kSesgadoMaximo = 2045;

// The top 53 bits of a product, from its two top words, rounded to nearest,
// and whether the part of the product left out could still carry the bits
// below them across half a unit. That part adds less than `falta` + 1
// units of the middle word, so the half itself and the `falta` values under
// it are in doubt.
struct Redondeo {
    std::uint64_t mantisa;
    int superior;  // the product's top bit: its width is 191 or 192 bits
    bool dudoso;
};

inline Redondeo Redondear(std::uint64_t alto, std::uint64_t medio, std::uint64_t falta) {
    const int superior = static_cast<int>(alto >> 63);
    const int corte = kBitsBajoLaMantisa - 128 + superior;  // within the top word
    const std::uint64_t resto = alto & ((std::uint64_t{1} << corte) - 1);
    const std::uint64_t mitad = std::uint64_t{1} << (corte - 1);
    const bool dudoso = (resto == mitad && medio == 0) || (resto == mitad - 1 && medio >= ~falta + 1);
    return {(alto >> corte) + (resto >= mitad ? 1 : 0), superior, dudoso};
}

// m * 10^k with 128 bits of the power of five. The product with the
// table's top word alone falls short of the true one by less than 2^64
// units of its low word, and decides the rounding nearly always; with the
// table's low word too, by less than two, the table being truncated. When
// even those could decide the rounding, or the result is not a normal double
// below 2^1023 (where the reading rules differ from plain rounding), the
// answer is left to the exact path. Where the part left out would carry into
// the mantissa, the first product rounds up, to the same double.
bool LeerAproximado(std::uint64_t m, int k, double& resultado) {
    const numeros::Potencia5& t = numeros::TablaPotencia5(k);
    const int ceros = std::countl_zero(m);
    const std::uint64_t w = m << ceros;
    const numeros::u128 alto = static_cast<numeros::u128>(w) * t.alto;
    Redondeo r = Redondear(static_cast<std::uint64_t>(alto >> 64), static_cast<std::uint64_t>(alto), ~std::uint64_t{0});
    if (r.dudoso) {
        const numeros::Producto192 p = numeros::MultiplicarMantisa(w, t);
        r = Redondear(p.alto, p.medio, 1);
        if (r.dudoso) return false;
    }
    std::uint64_t mantisa = r.mantisa;

    std::int64_t exponente = kBitsBajoLaMantisa + r.superior + t.exponente2 + k - ceros;
    if (mantisa == kFinDeLaMantisa) {
        mantisa >>= 1;
        ++exponente;
    }
    const std::int64_t sesgado = exponente + 52 + 1023;
    if (sesgado < kSesgadoMinimo || sesgado > kSesgadoMaximo) return false;
    resultado =
        std::bit_cast<double>((static_cast<std::uint64_t>(sesgado) << 52) | (mantisa & (kFinDeLaMantisa / 2 - 1)));
    return true;
}

// How many digits m > 0 has: from its bit width, log10(2) being about
// 1233 / 4096, the count or one less; the power of ten tells which.
int CifrasDe(std::uint64_t m) {
    const int aproximadas = ((64 - std::countl_zero(m)) * 1233) >> 12;
    return aproximadas + (m >= numeros::Potencia10(aproximadas) ? 1 : 0);
}

// A value of 10^309 or more (10^(d-1) <= m * 10^k): infinity, up to the
// largest extended value, about 1.19e4932 = (2^64 - 1) * 2^16320; past it
// the reading fails.
double MasAllaDeLosDobles(std::uint64_t m, std::int64_t k, std::int64_t d) {
    if (d > kExponenteMaximo + 1 ||
        (d == kExponenteMaximo + 1 && numeros::CompararDecimalBinario(m, k, ~std::uint64_t{0}, 16320) > 0)) {
        throw EOverflow();
    }
    return kInfinito;
}

// The magnitude m * 10^k (m > 0) as a double.
double Magnitud(std::uint64_t m, std::int64_t k) {
    // Both factors exact in a double: one correctly rounded operation.
    if (m <= kFinDeLaMantisa && k >= -22 && k <= 22) {
        const double d = static_cast<double>(m);
        return k >= 0 ? d * kPotencias10[k] : d / kPotencias10[-k];
    }
    // A short mantissa may absorb part of a larger exponent and stay exact.
    if (k > 22 && k <= 22 + 16 && m <= kFinDeLaMantisa / numeros::Potencia10(k - 22)) {
        return static_cast<double>(m * numeros::Potencia10(k - 22)) * 1e22;
    }

    // Within the table's powers, a product with the power of five gives
    // nearly every normal double.
    double resultado;
    if (k >= numeros::kMinPotencia5 && k <= numeros::kMaxPotencia5 &&
        LeerAproximado(m, static_cast<int>(k), resultado)) {
        return resultado;
    }

    const std::int64_t d = CifrasDe(m) + k;  // 10^(d-1) <= value < 10^d
    if (d > 309) return MasAllaDeLosDobles(m, k, d);
    if (d < -323) return 0.0;  // below 10^-324, under the smallest subnormal
    return numeros::LeerExacto(m, k);
}

// The value of the digits, then the double by the reading rules.
double Convertir(const NumeroEscrito& n) {
    switch (n.clase) {
    case NumeroEscrito::Clase::Nada: return 0.0;
    case NumeroEscrito::Clase::Infinito: return n.negativo ? -kInfinito : kInfinito;
    case NumeroEscrito::Clase::NaN: return std::numeric_limits<double>::quiet_NaN();
    case NumeroEscrito::Clase::Cifras: break;
    }
    if (n.mantisa == 0) return 0.0;
    if (n.exponente > kExponenteMaximo) {
        if (n.exponenteNegativo) return 0.0;
        return n.negativo ? -kInfinito : kInfinito;
    }
    // Zero is always the positive one, whatever sign was written.
    const double magnitud = Magnitud(n.mantisa, n.ajuste + (n.exponenteNegativo ? -n.exponente : n.exponente));
    return n.negativo && magnitud != 0.0 ? -magnitud : magnitud;
}

}  // namespace

double LeerNumero(const std::string& texto) { return Convertir(Escanear(texto)); }
