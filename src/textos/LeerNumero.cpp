// Reading a number text: the rules of the entry fields, with the value of
// the digits computed exactly. A scanner turns the text into what the rules
// read from it (sign, digits, exponent); a converter turns that into the
// double.

#include <bit>
#include <cstdint>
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
    int cifras = 0;              // how many digits the mantissa holds
    std::int64_t ajuste = 0;     // the power of ten that the point and the dropped digits give
    std::int64_t exponente = 0;  // as written, without its sign, counted only up to just past the limit
    bool exponenteNegativo = false;
};

bool EsCifra(unsigned char c) { return c >= '0' && c <= '9'; }
bool EsBlanco(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

NumeroEscrito Escanear(std::string_view texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* const fin = p + texto.size();
    NumeroEscrito n;

    // Leading blanks.
    while (p < fin && EsBlanco(*p)) ++p;

    // An optional sign.
    bool conSigno = false;
    if (p < fin && (*p == '+' || *p == '-')) {
        n.negativo = *p == '-';
        conSigno = true;
        ++p;
    }

    // The words, only right after a sign and in capitals.
    if (conSigno && fin - p >= 3) {
        const std::string_view palabra(reinterpret_cast<const char*>(p), 3);
        if (palabra == "INF") n.clase = NumeroEscrito::Clase::Infinito;
        if (palabra == "NAN") n.clase = NumeroEscrito::Clase::NaN;
        if (n.clase != NumeroEscrito::Clase::Nada) return n;
    }

    // The mantissa. Digits after the 19th significant one are dropped, not
    // rounded, but those before the point still move it.
    bool hayCifra = false;
    const auto cifra = [&n](unsigned d, bool decimal) {
        if (n.cifras == 0 && d == 0) {
            if (decimal) --n.ajuste;
        } else if (n.cifras < kCifrasLeidas) {
            n.mantisa = n.mantisa * 10 + d;
            ++n.cifras;
            if (decimal) --n.ajuste;
        } else if (!decimal) {
            ++n.ajuste;
        }
    };
    for (; p < fin && EsCifra(*p); ++p) {
        hayCifra = true;
        cifra(*p - '0', false);
    }
    if (p < fin && *p == '.') {
        for (++p; p < fin && EsCifra(*p); ++p) {
            hayCifra = true;
            cifra(*p - '0', true);
        }
    }
    if (!hayCifra) return n;
    n.clase = NumeroEscrito::Clase::Cifras;

    // The exponent. Any exponent past the limit behaves the same: counting
    // stops there, so that thirty digits cannot overflow.
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < fin && (*p == '+' || *p == '-')) {
            n.exponenteNegativo = *p == '-';
            ++p;
        }
        for (; p < fin && EsCifra(*p) && n.exponente <= kExponenteMaximo; ++p) {
            n.exponente = n.exponente * 10 + (*p - '0');
        }
    }
    // Whatever follows is ignored.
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

// m * 10^k with 128 bits of the power of five. The table is truncated, so
// the true product lies up to one unit of the low word above the computed
// one; when that unit could decide the rounding, or the result is not a
// normal double below 2^1023 (where the reading rules differ from plain
// rounding), the answer is left to the exact path.
bool LeerAproximado(std::uint64_t m, int k, double& resultado) {
    const numeros::Potencia5& t = numeros::TablaPotencia5(k);
    const int ceros = std::countl_zero(m);
    const numeros::Producto192 p = numeros::MultiplicarMantisa(m << ceros, t);

    const int superior = static_cast<int>(p.alto >> 63);
    const int corte = kBitsBajoLaMantisa - 128 + superior;  // within the top word
    std::uint64_t mantisa = p.alto >> corte;
    const numeros::u128 resto =
        (static_cast<numeros::u128>(p.alto & ((std::uint64_t{1} << corte) - 1)) << 64) | p.medio;
    const numeros::u128 mitad = static_cast<numeros::u128>(1) << (corte + 63);
    if (resto == mitad || resto == mitad - 1) return false;
    if (resto > mitad) ++mantisa;

    std::int64_t exponente = kBitsBajoLaMantisa + superior + t.exponente2 + k - ceros;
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

// The magnitude m * 10^k (m > 0 with `cifras` digits) as a double.
double Magnitud(std::uint64_t m, int cifras, std::int64_t k) {
    // Both factors exact in a double: one correctly rounded operation.
    if (m <= kFinDeLaMantisa && k >= -22 && k <= 22) {
        const double d = static_cast<double>(m);
        return k >= 0 ? d * kPotencias10[k] : d / kPotencias10[-k];
    }
    // A short mantissa may absorb part of a larger exponent and stay exact.
    if (k > 22 && k <= 22 + 16 && m <= kFinDeLaMantisa / numeros::Potencia10(k - 22)) {
        return static_cast<double>(m * numeros::Potencia10(k - 22)) * 1e22;
    }

    // 10^(D-1) <= value < 10^D
    const std::int64_t d = cifras + k;
    if (d > 309) {
        // Beyond the doubles. Past the largest extended value, about
        // 1.19e4932 = (2^64 - 1) * 2^16320, the reading fails instead.
        if (d > kExponenteMaximo + 1 ||
            (d == kExponenteMaximo + 1 && numeros::CompararDecimalBinario(m, k, ~std::uint64_t{0}, 16320) > 0)) {
            throw EOverflow();
        }
        return kInfinito;
    }
    if (d < -323) return 0.0;  // below 10^-324, under the smallest subnormal

    double resultado;
    if (LeerAproximado(m, static_cast<int>(k), resultado)) return resultado;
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
    const double magnitud =
        Magnitud(n.mantisa, n.cifras, n.ajuste + (n.exponenteNegativo ? -n.exponente : n.exponente));
    return n.negativo && magnitud != 0.0 ? -magnitud : magnitud;
}

}  // namespace

double LeerNumero(const std::string& texto) { return Convertir(Escanear(texto)); }
