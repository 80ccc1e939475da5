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

// A positive finite double as mantisa * 2^exponente.
struct Binario {
    std::uint64_t mantisa;
    std::int64_t exponente;
};

Binario Descomponer(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto sesgado = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraccion = bits & ((std::uint64_t{1} << 52) - 1);
    if (sesgado == 0) return {fraccion, -1074};
    return {fraccion | (std::uint64_t{1} << 52), sesgado - 1075};
}

int CompararConDoble(std::uint64_t m, std::int64_t k, double z) {
    const Binario b = Descomponer(z);
    return CompararDecimalBinario(m, k, b.mantisa, b.exponente);
}

double Siguiente(double z) { return std::nextafter(z, std::numeric_limits<double>::infinity()); }
double Anterior(double z) { return std::nextafter(z, 0.0); }

// A first guess, within a few units in the last place; the exact
// comparisons that follow correct it.
double Estimar(std::uint64_t m, std::int64_t k) {
    const long double e = static_cast<long double>(m) * powl(10.0L, static_cast<long double>(k));
    return static_cast<double>(e);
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
    constexpr double kInfinito = std::numeric_limits<double>::infinity();
    const double p1023 = std::ldexp(1.0, 1023);
    const double minimo = std::numeric_limits<double>::denorm_min();

    if (CompararDecimalBinario(m, k, 1, 1024) >= 0) return kInfinito;
    const double estimado = Estimar(m, k);

    if (CompararDecimalBinario(m, k, 1, 1023) >= 0) {
        // Cut toward zero: the largest double not above the value.
        double z = std::clamp(estimado, p1023, DBL_MAX);
        while (CompararConDoble(m, k, z) < 0) z = Anterior(z);
        while (z < DBL_MAX && CompararConDoble(m, k, Siguiente(z)) >= 0) z = Siguiente(z);
        return z;
    }
    if (CompararDecimalBinario(m, k, 1, -1074) < 0) return 0.0;

    // Nearest, ties to even: move z until the value lies between the
    // midpoints to its two neighbours.
    double z = std::clamp(estimado, minimo, p1023);
    for (;;) {
        const Binario b = Descomponer(z);
        const bool impar = (b.mantisa & 1) != 0;
        const int arriba = CompararDecimalBinario(m, k, 2 * b.mantisa + 1, b.exponente - 1);
        if (arriba > 0 || (arriba == 0 && impar)) {
            z = Siguiente(z);
            continue;
        }
        if (z > minimo) {
            // Below a power of two the spacing halves (not at the bottom of
            // the normal range, where the subnormals keep the same spacing).
            const bool espacioMitad = b.mantisa == (std::uint64_t{1} << 52) && b.exponente > -1074;
            const int abajo = espacioMitad ? CompararDecimalBinario(m, k, 4 * b.mantisa - 1, b.exponente - 2)
                                           : CompararDecimalBinario(m, k, 2 * b.mantisa - 1, b.exponente - 1);
            if (abajo < 0 || (abajo == 0 && impar)) {
                z = Anterior(z);
                continue;
            }
        }
        return z;
    }
}

Dieciocho DescomponerExacto(double v) {
    constexpr std::uint64_t k1e17 = 100000000000000000ULL;
    constexpr std::uint64_t k1e18 = 1000000000000000000ULL;
    const Binario b = Descomponer(v);

    // 10^(E-1) <= v < 10^E, from a guess by the binary exponent.
    const int log2 = static_cast<int>(b.exponente) + static_cast<int>(std::bit_width(b.mantisa)) - 1;
    int e10 = ((log2 * 78913) >> 18) + 1;
    while (CompararDecimalBinario(1, e10 - 1, b.mantisa, b.exponente) > 0) --e10;
    while (CompararDecimalBinario(1, e10, b.mantisa, b.exponente) <= 0) ++e10;

    // n <= v * 10^(18-E) < n + 1, then the half decides.
    const long double estimado = static_cast<long double>(v) * powl(10.0L, static_cast<long double>(18 - e10));
    std::uint64_t n = std::clamp(static_cast<std::uint64_t>(estimado), k1e17, k1e18 - 1);
    const int k = e10 - 18;
    while (n > k1e17 && CompararDecimalBinario(n, k, b.mantisa, b.exponente) > 0) --n;
    while (n + 1 < k1e18 && CompararDecimalBinario(n + 1, k, b.mantisa, b.exponente) <= 0) ++n;
    const int mitad = CompararDecimalBinario(2 * n + 1, k, b.mantisa, b.exponente + 1);
    if (mitad < 0 || (mitad == 0 && (n & 1) != 0)) ++n;
    if (n == k1e18) return {k1e17, e10 + 1};
    return {n, e10};
}

}  // namespace numeros
