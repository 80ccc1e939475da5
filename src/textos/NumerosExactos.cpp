#include "NumerosExactos.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace numeros {

namespace {

// ---------------------------------------------------------------------------
// The table of powers of five, built by the compiler.
//
// Positive powers come from repeated multiplication by 5; negative ones from
// repeated division of 2^960 by 5, which keeps floor(2^960 / 5^j) exact at
// every step (the floor of a floor is the floor of the whole quotient). Both
// are cut to their top 128 bits by truncation.

constexpr int kPalabrasTabla = 16;  // 1024 bits: 5^342 needs 795, 2^960 needs 961
using Palabras = std::array<std::uint64_t, kPalabrasTabla>;

constexpr int LongitudBits(const Palabras& a) {
    for (int i = kPalabrasTabla - 1; i >= 0; --i) {
        if (a[static_cast<std::size_t>(i)] != 0) {
            return i * 64 + static_cast<int>(std::bit_width(a[static_cast<std::size_t>(i)]));
        }
    }
    return 0;
}

// The 64 bits of a starting at bit `desde` (negative positions read as 0).
constexpr std::uint64_t Palabra(const Palabras& a, int desde) {
    if (desde <= -64) return 0;
    if (desde < 0) return a[0] << -desde;
    const auto i = static_cast<std::size_t>(desde / 64);
    const int d = desde % 64;
    std::uint64_t w = i < kPalabrasTabla ? a[i] >> d : 0;
    if (d != 0 && i + 1 < kPalabrasTabla) w |= a[i + 1] << (64 - d);
    return w;
}

constexpr Potencia5 Cortar128(const Palabras& a, int exponenteExtra) {
    const int desde = LongitudBits(a) - 128;
    return {Palabra(a, desde + 64), Palabra(a, desde), desde + exponenteExtra};
}

constexpr auto GenerarTabla() {
    std::array<Potencia5, kMaxPotencia5 - kMinPotencia5 + 1> tabla{};

    Palabras a{};
    a[0] = 1;
    for (int q = 0; q <= kMaxPotencia5; ++q) {
        tabla[static_cast<std::size_t>(q - kMinPotencia5)] = Cortar128(a, 0);
        std::uint64_t acarreo = 0;
        for (auto& w : a) {
            const u128 p = static_cast<u128>(w) * 5 + acarreo;
            w = static_cast<std::uint64_t>(p);
            acarreo = static_cast<std::uint64_t>(p >> 64);
        }
    }

    constexpr int kEscala = 960;
    Palabras r{};
    r[kEscala / 64] = std::uint64_t{1} << (kEscala % 64);
    for (int j = 1; j <= -kMinPotencia5; ++j) {
        std::uint64_t resto = 0;
        for (int i = kPalabrasTabla - 1; i >= 0; --i) {
            auto& w = r[static_cast<std::size_t>(i)];
            const u128 actual = (static_cast<u128>(resto) << 64) | w;
            w = static_cast<std::uint64_t>(actual / 5);
            resto = static_cast<std::uint64_t>(actual % 5);
        }
        tabla[static_cast<std::size_t>(-j - kMinPotencia5)] = Cortar128(r, -kEscala);
    }
    return tabla;
}

}  // namespace

constinit const std::array<Potencia5, kMaxPotencia5 - kMinPotencia5 + 1> kTablaPotencias5 = GenerarTabla();

namespace {

// ---------------------------------------------------------------------------
// A plain unsigned big integer, enough for exact comparisons: multiplication
// by a word, shift to the left and comparison. Used only on the slow paths.

class Entero {
public:
    explicit Entero(std::uint64_t v) {
        if (v != 0) palabras_.push_back(v);
    }

    void Multiplicar(std::uint64_t f) {
        std::uint64_t acarreo = 0;
        for (auto& w : palabras_) {
            const u128 p = static_cast<u128>(w) * f + acarreo;
            w = static_cast<std::uint64_t>(p);
            acarreo = static_cast<std::uint64_t>(p >> 64);
        }
        if (acarreo != 0) palabras_.push_back(acarreo);
    }

    void MultiplicarPotencia5(std::uint64_t n) {
        constexpr std::uint64_t k5a27 = 7450580596923828125ULL;  // the largest power in a word
        while (n >= 27) {
            Multiplicar(k5a27);
            n -= 27;
        }
        std::uint64_t f = 1;
        for (; n > 0; --n) f *= 5;
        Multiplicar(f);
    }

    void Desplazar(std::uint64_t bits) {
        if (palabras_.empty() || bits == 0) return;
        const int d = static_cast<int>(bits % 64);
        if (d != 0) {
            std::uint64_t sale = 0;
            for (auto& w : palabras_) {
                const std::uint64_t nuevo = (w << d) | sale;
                sale = w >> (64 - d);
                w = nuevo;
            }
            if (sale != 0) palabras_.push_back(sale);
        }
        palabras_.insert(palabras_.begin(), static_cast<std::size_t>(bits / 64), 0);
    }

    friend int Comparar(const Entero& a, const Entero& b) {
        if (a.palabras_.size() != b.palabras_.size()) {
            return a.palabras_.size() < b.palabras_.size() ? -1 : 1;
        }
        for (std::size_t i = a.palabras_.size(); i-- > 0;) {
            if (a.palabras_[i] != b.palabras_[i]) return a.palabras_[i] < b.palabras_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    std::vector<std::uint64_t> palabras_;  // least significant first, no zero on top
};

// The search behind both exact conversions: the first candidate in
// [desde, hasta] that meets a condition which, once met, stays met for every
// larger candidate, and is met at `hasta`. From the estimate it gallops
// outward in steps of 1, 2, 4, ... until the answer lies between two
// candidates, then bisects between them: about 2 log2(d) + 2 comparisons for
// an estimate d candidates off, and never more than 2 * 64 + 1.
template <typename Condicion>
std::uint64_t PrimeroQueCumple(std::uint64_t desde, std::uint64_t hasta, std::uint64_t estimado, Condicion cumple) {
    estimado = std::clamp(estimado, desde, hasta);
    if (cumple(estimado)) {
        hasta = estimado;
        for (std::uint64_t paso = 1; desde < hasta; paso *= 2) {
            const std::uint64_t probar = hasta - desde > paso ? hasta - paso : desde;
            if (!cumple(probar)) {
                desde = probar + 1;
                break;
            }
            hasta = probar;
        }
    } else {
        // Not met at the estimate, so the estimate is below `hasta`.
        desde = estimado + 1;
        for (std::uint64_t paso = 1; hasta - desde > paso; paso *= 2) {
            const std::uint64_t probar = desde + paso - 1;
            if (cumple(probar)) {
                hasta = probar;
                break;
            }
            desde = probar + 1;
        }
    }
    while (desde < hasta) {
        const std::uint64_t medio = desde + (hasta - desde) / 2;
        if (cumple(medio)) {
            hasta = medio;
        } else {
            desde = medio + 1;
        }
    }
    return desde;
}

// Positive doubles are ordered as their bit patterns.
std::uint64_t Bits(double z) { return std::bit_cast<std::uint64_t>(z); }
double Doble(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// m * 10^k from the top word of its product with the table: a few units in
// the last place off at most, in every range of doubles.
double EstimarLectura(std::uint64_t m, std::int64_t k) {
    if (k < kMinPotencia5) return 0.0;
    if (k > kMaxPotencia5) return std::numeric_limits<double>::max();
    const Potencia5& t = TablaPotencia5(static_cast<int>(k));
    const int ceros = std::countl_zero(m);
    const Producto192 p = MultiplicarMantisa(m << ceros, t);
    return std::ldexp(static_cast<double>(p.alto), 128 + t.exponente2 + static_cast<int>(k) - ceros);
}

// floor(v * 10^(18 - E)) for a positive finite double, from the top two
// words of the product with the table: never above the exact floor and at
// most two below. The guess e10 may be E - 1, which makes the product ten
// times too large.
std::uint64_t EstimarDecimal18(const Binario& b, int e10) {
    const int q = 18 - e10;
    if (q < kMinPotencia5 || q > kMaxPotencia5) return k10a17;
    const Potencia5& t = TablaPotencia5(q);
    const Producto192 p = MultiplicarMantisa(b.mantisa, t);
    // The product is v * 10^q * 2^desplazamiento.
    const int desplazamiento = -(t.exponente2 + b.exponente + q);
    if (desplazamiento < 64 || desplazamiento >= 128) return k10a17;
    const u128 superior = (static_cast<u128>(p.alto) << 64) | p.medio;
    const u128 entero = superior >> (desplazamiento - 64);
    return static_cast<std::uint64_t>(entero >= k10a18 ? entero / 10 : entero);
}

}  // namespace

int CompararDecimalBinario(std::uint64_t m, std::int64_t k, std::uint64_t y, std::int64_t e) {
    // m * 5^k * 2^k against y * 2^e, with both sides brought to integers.
    Entero a(m);
    Entero b(y);
    std::int64_t desplA = 0;
    std::int64_t desplB = e;
    if (k >= 0) {
        a.MultiplicarPotencia5(static_cast<std::uint64_t>(k));
        desplA = k;
    } else {
        b.MultiplicarPotencia5(static_cast<std::uint64_t>(-k));
        desplB = e - k;
    }
    const std::int64_t comun = std::min(desplA, desplB);
    a.Desplazar(static_cast<std::uint64_t>(desplA - comun));
    b.Desplazar(static_cast<std::uint64_t>(desplB - comun));
    return Comparar(a, b);
}

double LeerExacto(std::uint64_t m, std::int64_t k) {
    int comparaciones = 0;
    return LeerExacto(m, k, EstimarLectura(m, k), comparaciones);
}

double LeerExacto(std::uint64_t m, std::int64_t k, double estimado, int& comparaciones) {
    comparaciones = 0;
    // The sign of m * 10^k - mantisa * 2^exponente.
    const auto comparar = [&](std::uint64_t mantisa, std::int64_t exponente) {
        ++comparaciones;
        return CompararDecimalBinario(m, k, mantisa, exponente);
    };
    const std::uint64_t pista = std::isnan(estimado) ? 0 : Bits(std::fabs(estimado));

    if (comparar(1, 1024) >= 0) return std::numeric_limits<double>::infinity();
    if (comparar(1, 1023) >= 0) {
        // Cut toward zero: the last double whose successor lies above the
        // value.
        const std::uint64_t maximo = Bits(DBL_MAX);
        return Doble(PrimeroQueCumple(Bits(0x1p1023), maximo, pista, [&](std::uint64_t i) {
            if (i == maximo) return true;
            const Binario siguiente = PartirDoble(Doble(i + 1));
            return comparar(siguiente.mantisa, siguiente.exponente) < 0;
        }));
    }
    if (comparar(1, -1074) < 0) return 0.0;

    // Nearest, ties to even: the first double whose upper midpoint
    // (2 mantisa + 1) * 2^(exponente - 1) lies above the value, or equals it
    // with an even mantissa. The midpoint has that form at the powers of two
    // and among the subnormals too.
    return Doble(PrimeroQueCumple(Bits(0x1p-1074), Bits(0x1p1023), pista, [&](std::uint64_t i) {
        const Binario z = PartirDoble(Doble(i));
        const int arriba = comparar(2 * z.mantisa + 1, z.exponente - 1);
        return arriba < 0 || (arriba == 0 && (z.mantisa & 1) == 0);
    }));
}

Decimal18 Decimal18Exacto(double v) {
    const Binario b = PartirDoble(v);
    const int log2 = b.exponente + static_cast<int>(std::bit_width(b.mantisa)) - 1;
    int comparaciones = 0;
    return Decimal18Exacto(v, EstimarDecimal18(b, Log10DePotencia2(log2) + 1), comparaciones);
}

Decimal18 Decimal18Exacto(double v, std::uint64_t estimado, int& comparaciones) {
    comparaciones = 0;
    const Binario b = PartirDoble(v);
    // The sign of n * 10^k - v * 2^doble.
    const auto comparar = [&](std::uint64_t n, std::int64_t k, int doble = 0) {
        ++comparaciones;
        return CompararDecimalBinario(n, k, b.mantisa, b.exponente + doble);
    };

    // 10^(E-1) <= v < 10^E. The guess by the binary exponent is E or E - 1.
    const int log2 = b.exponente + static_cast<int>(std::bit_width(b.mantisa)) - 1;
    int e10 = Log10DePotencia2(log2) + 1;
    if (comparar(1, e10) <= 0) ++e10;

    // n <= v * 10^(18-E) < n + 1: the last n whose successor lies above,
    // then the half decides.
    const int k = e10 - 18;
    std::uint64_t n = PrimeroQueCumple(k10a17, k10a18 - 1, estimado,
                                       [&](std::uint64_t i) { return i == k10a18 - 1 || comparar(i + 1, k) > 0; });
    const int mitad = comparar(2 * n + 1, k, 1);
    if (mitad < 0 || (mitad == 0 && (n & 1) != 0)) ++n;
    if (n == k10a18) return {k10a17, e10 + 1};
    return {n, e10};
}

}  // namespace numeros
