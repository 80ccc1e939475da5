// Writing numbers: the decimal form of a double and its three layouts.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Excepciones.h"
#include "NumerosExactos.h"
#include "Textos.h"

namespace {

using numeros::k10a17;
using numeros::k10a18;
using numeros::u128;

constexpr std::int16_t kExponenteInfinito = 32767;
constexpr std::int16_t kExponenteNaN = -32768;

// The digits are cut at 2 to 18; other precisions are brought into that
// range, as the writers do.
constexpr int kPrecisionMinima = 2;
constexpr int kPrecisionMaxima = 18;

// The decimal form without allocation; CifrasDecimales is built from it only
// for callers outside this file.
struct Forma {
    int exponente = 0;
    bool negativo = false;
    int longitud = 0;
    char cifras[18] = {};

    // The digit at position i (0-based): past the last one written, the
    // form goes on with zeros.
    char Cifra(int i) const { return i < longitud ? cifras[i] : '0'; }
};

// v * 10^(18 - E) rounded to 18 digits, for a positive finite v.
//
// The power of five comes from the 128-bit table. For 0 <= q <= 55 it is
// exact and so is the whole product, ties included. Otherwise the product may
// be short by less than M units of its last bit; only when that could push
// the fraction over one half does the exact computation decide.
numeros::Decimal18 Decimal18De(double v) {
    const numeros::Binario b = numeros::PartirDoble(v);

    // floor(log10(2^log2)) + 1 is E or E - 1.
    const int log2 = b.exponente + static_cast<int>(std::bit_width(b.mantisa)) - 1;
    int e10 = numeros::Log10DePotencia2(log2) + 1;
    for (;;) {
        const int q = 18 - e10;
        const numeros::Potencia5& t = numeros::TablaPotencia5(q);
        const numeros::Producto192 p = numeros::MultiplicarMantisa(b.mantisa, t);

        // X = P / 2^desplazamiento. P lies in [M 2^127, M 2^128) and X in
        // [10^17, 10^19), which keeps the shift between 64 and 124.
        const int desplazamiento = -(t.exponente2 + b.exponente + q);
        if (desplazamiento < 64 || desplazamiento > 128) return numeros::Decimal18Exacto(v);
        const u128 superior = (static_cast<u128>(p.alto) << 64) | p.medio;
        const int s = desplazamiento - 64;
        const auto entero = static_cast<std::uint64_t>(superior >> s);
        const u128 fraccion = ((superior & ((static_cast<u128>(1) << s) - 1)) << 64) | p.bajo;
        const u128 mitad = static_cast<u128>(1) << (desplazamiento - 1);

        if (entero >= k10a18) {
            ++e10;
            continue;
        }
        const bool exacta = q >= 0 && q <= numeros::kMaxPotencia5Exacta;
        if (!exacta && fraccion <= mitad && fraccion > mitad - b.mantisa) {
            return numeros::Decimal18Exacto(v);
        }
        const bool subir = fraccion > mitad || (fraccion == mitad && (entero & 1) != 0);
        const std::uint64_t n = entero + (subir ? 1 : 0);
        if (n == k10a18) return {k10a17, e10 + 1};
        return {n, e10};
    }
}

constexpr char kDosCifras[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void EscribirEntero(std::uint64_t n, int cifras, char* destino) {
    char* p = destino + cifras;
    for (; cifras >= 2; cifras -= 2) {
        p -= 2;
        std::memcpy(p, kDosCifras + 2 * (n % 100), 2);
        n /= 100;
    }
    if (cifras == 1) *--p = static_cast<char>('0' + n);
}

void QuitarCerosFinales(std::uint64_t& n, int& longitud) {
    if (n == 0) {
        longitud = 0;
        return;
    }
    while (n % 100000000 == 0) {
        n /= 100000000;
        longitud -= 8;
    }
    if (n % 10000 == 0) {
        n /= 10000;
        longitud -= 4;
    }
    if (n % 100 == 0) {
        n /= 100;
        longitud -= 2;
    }
    if (n % 10 == 0) {
        n /= 10;
        longitud -= 1;
    }
}

// The form of zero, of an infinity and of a NaN; false for the other values.
bool FormaEspecial(double valor, Forma& f) {
    if (valor == 0.0) return true;
    if (std::isinf(valor)) {
        f.exponente = kExponenteInfinito;
        f.negativo = std::signbit(valor);
        return true;
    }
    if (std::isnan(valor)) {
        f.exponente = kExponenteNaN;
        return true;
    }
    return false;
}

// The first `longitud` digits of an 18-digit form, as an integer.
struct Cabeza {
    std::uint64_t n;
    int longitud;
    int exponente;
};

// The cut at `longitud` digits (0 to 18) rounds half up on the 18-digit
// form; a carry into a new digit leaves 1 and raises the exponent.
Cabeza Cortar(numeros::Decimal18 d, int longitud) {
    if (longitud >= 18) return {d.n, longitud, d.exponente};
    const std::uint64_t hastaSiguiente = d.n / numeros::Potencia10(17 - longitud);
    const std::uint64_t cabeza = hastaSiguiente / 10;
    if (hastaSiguiente % 10 < 5) return {cabeza, longitud, d.exponente};
    if (cabeza + 1 == numeros::Potencia10(longitud)) return {1, 1, d.exponente + 1};
    return {cabeza + 1, longitud, d.exponente};
}

Forma FormaDecimal(double valor, int precision, int limiteDecimales) {
    Forma f;
    if (FormaEspecial(valor, f)) return f;

    const numeros::Decimal18 d = Decimal18De(std::fabs(valor));
    const long long k = static_cast<long long>(d.exponente) + limiteDecimales;
    if (k < 0) return f;
    Cabeza c = Cortar(d, static_cast<int>(std::min<long long>(k, precision)));
    QuitarCerosFinales(c.n, c.longitud);

    f.exponente = c.exponente;
    f.negativo = c.longitud > 0 && std::signbit(valor);
    f.longitud = c.longitud;
    EscribirEntero(c.n, c.longitud, f.cifras);
    return f;
}

// The longest text a layout writes: a sign, then an ffNumber of 18 integer
// digits with their 5 thousands separators, the decimal separator and 18
// decimals. The exponent layouts write at most 26 characters, the general
// one without an exponent 24.
constexpr std::size_t kLongitudMaxima = 1 + 18 + 5 + 1 + 18;

// Texts are written into a buffer of that size, without allocating.
class Texto {
public:
    void Caracter(char c) { datos_[longitud_++] = c; }
    void Repetir(char c, int veces) {
        for (int i = 0; i < veces; ++i) Caracter(c);
    }
    void Cifras(const char* desde, int cuantas) {
        std::memcpy(datos_.data() + longitud_, desde, static_cast<std::size_t>(cuantas));
        longitud_ += static_cast<std::size_t>(cuantas);
    }
    void Numero(int valor, int minimo) {
        char tmp[12];
        int n = 0;
        do {
            tmp[n++] = static_cast<char>('0' + valor % 10);
            valor /= 10;
        } while (valor != 0);
        Repetir('0', minimo - n);
        while (n > 0) Caracter(tmp[--n]);
    }
    std::string Cadena() const { return std::string(datos_.data(), longitud_); }

private:
    std::array<char, kLongitudMaxima> datos_;
    std::size_t longitud_ = 0;
};

void General(const Forma& f, int precision, Texto& t) {
    if (f.exponente > precision || f.exponente < -3) {
        t.Caracter(f.cifras[0]);
        if (f.longitud > 1) {
            t.Caracter(SeparadorDecimal);
            t.Cifras(f.cifras + 1, f.longitud - 1);
        }
        t.Caracter('E');
        const int e = f.exponente - 1;
        if (e < 0) t.Caracter('-');
        t.Numero(std::abs(e), 1);
    } else if (f.exponente > 0) {
        for (int i = 0; i < f.exponente; ++i) t.Caracter(f.Cifra(i));
        if (f.longitud > f.exponente) {
            t.Caracter(SeparadorDecimal);
            t.Cifras(f.cifras + f.exponente, f.longitud - f.exponente);
        }
    } else {
        t.Caracter('0');
        if (f.longitud > 0) {
            t.Caracter(SeparadorDecimal);
            t.Repetir('0', -f.exponente);
            t.Cifras(f.cifras, f.longitud);
        }
    }
}

void Exponente(const Forma& f, int precision, int cifrasExponente, Texto& t) {
    t.Caracter(f.longitud > 0 ? f.cifras[0] : '0');
    t.Caracter(SeparadorDecimal);
    for (int i = 1; i < precision; ++i) t.Caracter(f.Cifra(i));
    t.Caracter('E');
    const int e = f.longitud > 0 ? f.exponente - 1 : 0;
    t.Caracter(e < 0 ? '-' : '+');
    t.Numero(std::abs(e), cifrasExponente);
}

void Numero(const Forma& f, int decimales, bool conMiles, Texto& t) {
    if (f.exponente <= 0) {
        t.Caracter('0');
    } else {
        for (int i = 0; i < f.exponente; ++i) {
            if (conMiles && i > 0 && (f.exponente - i) % 3 == 0) t.Caracter(SeparadorMiles);
            t.Caracter(f.Cifra(i));
        }
    }
    if (decimales > 0) {
        t.Caracter(SeparadorDecimal);
        int escritos = 0;
        int i = f.exponente;
        if (f.exponente < 0) {
            escritos = std::min(-f.exponente, decimales);
            t.Repetir('0', escritos);
            i = 0;
        }
        for (; escritos < decimales; ++escritos, ++i) t.Caracter(f.Cifra(i));
    }
}

}  // namespace

char SeparadorDecimal = '.';
char SeparadorMiles = ',';

CifrasDecimales CifrasDecimalesDe(double valor, int precision, int limiteDecimales) {
    const Forma f = FormaDecimal(valor, std::clamp(precision, kPrecisionMinima, kPrecisionMaxima), limiteDecimales);
    CifrasDecimales c;
    c.Exponente = static_cast<std::int16_t>(f.exponente);
    c.Negativo = f.negativo;
    c.Cifras.assign(f.cifras, static_cast<std::size_t>(f.longitud));
    return c;
}

std::string FormatearReal(double valor, TFloatFormat formato, int precision, int cifras) {
    precision = std::clamp(precision, kPrecisionMinima, kPrecisionMaxima);
    const bool conDecimales = formato == ffNumber || formato == ffFixed;
    if (conDecimales) cifras = std::clamp(cifras, 0, 18);
    const Forma f = FormaDecimal(valor, precision, conDecimales ? cifras : 9999);

    if (f.exponente == kExponenteInfinito) return f.negativo ? "-INF" : "INF";
    if (f.exponente == kExponenteNaN) return "NAN";

    Texto t;
    if (f.negativo) t.Caracter('-');
    switch (formato) {
    case ffExponent: Exponente(f, precision, std::clamp(cifras, 0, 4), t); break;
    case ffFixed:
    case ffNumber:
        // Too large for the precision: the digits already rounded are
        // written in the general layout.
        if (f.exponente > precision) {
            General(f, precision, t);
        } else {
            Numero(f, cifras, formato == ffNumber, t);
        }
        break;
    case ffGeneral:
    case ffCurrency: General(f, precision, t); break;
    }
    return t.Cadena();
}

std::string TextoNumero(double valor) { return FormatearReal(valor, ffGeneral, 15, 0); }

std::string FormatearResultado(double q) {
    // An ordered comparison with a NaN is an invalid operation.
    if (std::isnan(q)) throw EInvalidOp();
    constexpr double kLimite = 0.001;
    if (q >= kLimite || q <= -kLimite) return FormatearReal(q, ffNumber, 6, 2);
    return FormatearReal(q, ffExponent, 3, 2);
}
