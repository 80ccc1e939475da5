// Reading a number text: the rules of the entry fields, with the value of
// the digits computed exactly.

#include <bit>
#include <cstdint>
#include <limits>

#include "Excepciones.h"
#include "NumerosExactos.h"
#include "Textos.h"

namespace {

using numeros::u128;

constexpr double kInfinito = std::numeric_limits<double>::infinity();

// Only the first 19 significant digits form the integer; they always fit
// in 64 bits (10^19 < 2^64).
constexpr int kCifrasLeidas = 19;
// A written exponent above this reads as infinity or zero without further ado.
constexpr std::int64_t kExponenteMaximo = 4932;

constexpr double kPotencias10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t k2a53 = std::uint64_t{1} << 53;

bool EsCifra(unsigned char c) { return c >= '0' && c <= '9'; }

// m * 10^k with 128 bits of the power of five. The table is truncated, so
// the true product lies up to one unit of the low word above the computed
// one; when that unit could decide the rounding, or the result is not a
// normal double below 2^1023 (where the reading rules differ from plain
// rounding), the answer is left to the exact path.
bool LeerAproximado(std::uint64_t m, int k, double& resultado) {
    const numeros::Potencia5& t = numeros::TablaPotencia5(k);
    const int ceros = std::countl_zero(m);
    const std::uint64_t w = m << ceros;

    const u128 bajo = static_cast<u128>(w) * t.bajo;
    const u128 alto = static_cast<u128>(w) * t.alto;
    const u128 medio = (bajo >> 64) + static_cast<std::uint64_t>(alto);
    const auto p1 = static_cast<std::uint64_t>(medio);
    const auto p2 = static_cast<std::uint64_t>(alto >> 64) + static_cast<std::uint64_t>(medio >> 64);

    // The product has 191 or 192 bits; keep its top 53.
    const int superior = static_cast<int>(p2 >> 63);
    const int corte = 10 + superior;
    std::uint64_t mantisa = p2 >> corte;
    const u128 resto = (static_cast<u128>(p2 & ((std::uint64_t{1} << corte) - 1)) << 64) | p1;
    const u128 mitad = static_cast<u128>(1) << (corte + 63);
    if (resto == mitad || resto == mitad - 1) return false;
    if (resto > mitad) ++mantisa;

    std::int64_t exponente = 138 + superior + t.exponente2 + k - ceros;
    if (mantisa == k2a53) {
        mantisa >>= 1;
        ++exponente;
    }
    const std::int64_t sesgado = exponente + 52 + 1023;
    if (sesgado < 1 || sesgado > 2045) return false;
    resultado = std::bit_cast<double>((static_cast<std::uint64_t>(sesgado) << 52) | (mantisa & (k2a53 / 2 - 1)));
    return true;
}

// The magnitude m * 10^k (m > 0 with `cifras` digits) as a double.
double Magnitud(std::uint64_t m, int cifras, std::int64_t k) {
    // Both factors exact in a double: one correctly rounded operation.
    if (m <= k2a53 && k >= -22 && k <= 22) {
        const double d = static_cast<double>(m);
        return k >= 0 ? d * kPotencias10[k] : d / kPotencias10[-k];
    }
    // A short mantissa may absorb part of a larger exponent and stay exact.
    if (k > 22 && k <= 22 + 16 && m <= k2a53 / numeros::Potencia10(k - 22)) {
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

}  // namespace

double LeerNumero(const std::string& texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* const fin = p + texto.size();

    while (p < fin && (*p == ' ' || (*p >= 9 && *p <= 13))) ++p;

    bool negativo = false;
    bool conSigno = false;
    if (p < fin && (*p == '+' || *p == '-')) {
        negativo = *p == '-';
        conSigno = true;
        ++p;
    }
    // The words are recognised only right after a sign, in capitals.
    if (conSigno && fin - p >= 3) {
        if (p[0] == 'I' && p[1] == 'N' && p[2] == 'F') return negativo ? -kInfinito : kInfinito;
        if (p[0] == 'N' && p[1] == 'A' && p[2] == 'N') return std::numeric_limits<double>::quiet_NaN();
    }

    // The value is m * 10^ajuste * 10^exponent. Digits after the 19th
    // significant one are dropped, not rounded, but those before the point
    // still move it.
    std::uint64_t m = 0;
    int cifras = 0;
    std::int64_t ajuste = 0;
    bool hayCifra = false;
    for (; p < fin && EsCifra(*p); ++p) {
        hayCifra = true;
        const unsigned d = *p - '0';
        if (cifras == 0 && d == 0) continue;
        if (cifras < kCifrasLeidas) {
            m = m * 10 + d;
            ++cifras;
        } else {
            ++ajuste;
        }
    }
    if (p < fin && *p == '.') {
        for (++p; p < fin && EsCifra(*p); ++p) {
            hayCifra = true;
            const unsigned d = *p - '0';
            if (cifras == 0 && d == 0) {
                --ajuste;
            } else if (cifras < kCifrasLeidas) {
                m = m * 10 + d;
                ++cifras;
                --ajuste;
            }
        }
    }
    if (!hayCifra) return 0.0;

    std::int64_t exponente = 0;
    bool exponenteNegativo = false;
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < fin && (*p == '+' || *p == '-')) {
            exponenteNegativo = *p == '-';
            ++p;
        }
        // Any exponent past the limit behaves the same: stop counting there
        // so that thirty digits cannot overflow.
        for (; p < fin && EsCifra(*p) && exponente <= kExponenteMaximo; ++p) {
            exponente = exponente * 10 + (*p - '0');
        }
    }

    if (m == 0) return 0.0;
    if (exponente > kExponenteMaximo) {
        if (exponenteNegativo) return 0.0;
        return negativo ? -kInfinito : kInfinito;
    }
    // Zero is always the positive one, whatever sign was written.
    const double magnitud = Magnitud(m, cifras, ajuste + (exponenteNegativo ? -exponente : exponente));
    return negativo && magnitud != 0.0 ? -magnitud : magnitud;
}
