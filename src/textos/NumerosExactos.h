// Exact arithmetic behind the number texts: the table of powers of five and
// the 128-bit helpers that reading and writing share, and the slow exact
// conversions they fall back on when 128 bits are not enough to decide a
// rounding.
//
// Internal to the number texts' library; the tests use it to check the fast
// paths against the exact ones.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace numeros {

// 10^0 to 10^19: the powers of ten that fit 64 bits.
inline constexpr std::array<std::uint64_t, 20> kPotencias10Enteras = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
constexpr std::uint64_t Potencia10(std::int64_t n) { return kPotencias10Enteras[static_cast<std::size_t>(n)]; }

// The 18-digit decimal forms n lie in [10^17, 10^18).
inline constexpr std::uint64_t k10a17 = Potencia10(17);
inline constexpr std::uint64_t k10a18 = Potencia10(18);

// A positive finite double as mantisa * 2^exponente: the implicit bit set for
// the normal ones, exponent -1074 for the subnormals.
struct Binario {
    std::uint64_t mantisa;
    int exponente;
};
constexpr Binario PartirDoble(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto sesgado = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraccion = bits & ((std::uint64_t{1} << 52) - 1);
    if (sesgado == 0) return {fraccion, -1074};
    return {fraccion | (std::uint64_t{1} << 52), sesgado - 1075};
}

// floor(log10(2^e)). 78913 / 2^18 is log10(2) = 0.30102999566... cut to 18
// bits (2^18 log10(2) = 78913.2); the shortfall, under 8e-7 per unit of e,
// stays below the distance from e log10(2) to the nearest integer for every
// |e| < 1651, which covers the binary exponents of all doubles and of their
// products with 64-bit integers. The shift is a floor for negative e too.
constexpr int Log10DePotencia2(int e) { return (e * 78913) >> 18; }

__extension__ typedef unsigned __int128 u128;

// 5^q for q in [kMinPotencia5, kMaxPotencia5], as a 128-bit mantissa with the
// top bit set and a binary exponent: 5^q = (mantisa + d) * 2^exponente2 with
// 0 <= d < 1 (the mantissa is truncated). For 0 <= q <= kMaxPotencia5Exacta
// the mantissa is exact (d = 0).
struct Potencia5 {
    std::uint64_t alto;
    std::uint64_t bajo;
    std::int32_t exponente2;
};

inline constexpr int kMinPotencia5 = -342;
inline constexpr int kMaxPotencia5 = 342;
inline constexpr int kMaxPotencia5Exacta = 55;

extern const std::array<Potencia5, kMaxPotencia5 - kMinPotencia5 + 1> kTablaPotencias5;

inline const Potencia5& TablaPotencia5(int q) { return kTablaPotencias5[static_cast<std::size_t>(q - kMinPotencia5)]; }

// w times the 128-bit mantissa of a table entry: the exact 192-bit product,
// in three words. Since the mantissa is truncated, w * 5^q lies at most w
// units of the last word above the product times 2^exponente2.
struct Producto192 {
    std::uint64_t alto;
    std::uint64_t medio;
    std::uint64_t bajo;
};
inline Producto192 MultiplicarMantisa(std::uint64_t w, const Potencia5& t) {
    const u128 bajo = static_cast<u128>(w) * t.bajo;
    const u128 alto = static_cast<u128>(w) * t.alto;
    const u128 medio = (bajo >> 64) + static_cast<std::uint64_t>(alto);
    return {static_cast<std::uint64_t>(alto >> 64) + static_cast<std::uint64_t>(medio >> 64),
            static_cast<std::uint64_t>(medio), static_cast<std::uint64_t>(bajo)};
}

// The sign of m * 10^k - y * 2^e, computed exactly (m > 0). Sizes follow the
// exponents: callers keep |k| and |e| within a few tens of thousands.
int CompararDecimalBinario(std::uint64_t m, std::int64_t k, std::uint64_t y, std::int64_t e);

// m * 10^k (m > 0) as a double, exactly, with the reading rules: infinity from
// 2^1024 up, cut toward zero from 2^1023 up to 2^1024, zero below 2^-1074 and
// the nearest double (ties to even) everywhere else. For |k| up to about 5000.
double LeerExacto(std::uint64_t m, std::int64_t k);

// The 18-digit decimal form of a positive finite double v, exactly:
// n = v * 10^(18 - E) rounded to nearest with ties to even, with
// 10^(E-1) <= v < 10^E, and n = 10^18 folded into 10^17 with E + 1.
struct Decimal18 {
    std::uint64_t n;
    int exponente;
};
Decimal18 Decimal18Exacto(double v);

// Both exact conversions search among the candidates from an estimate taken
// from the table. These forms take the estimate from the caller instead and
// count the exact comparisons made: a few for an estimate close to the
// answer and, however far off it is, never more than kMaxComparaciones.
inline constexpr int kMaxComparaciones = 136;
double LeerExacto(std::uint64_t m, std::int64_t k, double estimado, int& comparaciones);
Decimal18 Decimal18Exacto(double v, std::uint64_t estimado, int& comparaciones);

}  // namespace numeros
