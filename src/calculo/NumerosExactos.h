// Exact arithmetic behind the number texts: the table of powers of five used
// by the fast conversions, and the slow exact conversions they fall back on
// when 128 bits are not enough to decide a rounding.
//
// Internal to the calculation library; the tests use it to check the fast
// paths against the exact ones.
#pragma once

#include <array>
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
struct Dieciocho {
    std::uint64_t n;
    int exponente;
};
Dieciocho DescomponerExacto(double v);

}  // namespace numeros
