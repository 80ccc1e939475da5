#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "Excepciones.h"
#include "NumerosExactos.h"
#include "Textos.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal as doubles, NaN matching NaN.
::testing::AssertionResult MismoDoble(double obtenido, double esperado) {
    if ((std::isnan(obtenido) && std::isnan(esperado)) ||
        std::bit_cast<std::uint64_t>(obtenido) == std::bit_cast<std::uint64_t>(esperado) ||
        (obtenido == 0.0 && esperado == 0.0)) {
        return ::testing::AssertionSuccess();
    }
    char texto[96];
    std::snprintf(texto, sizeof texto, "%.17g (%a) instead of %.17g (%a)", obtenido, obtenido, esperado, esperado);
    return ::testing::AssertionFailure() << texto;
}

struct CasoLectura {
    const char* nombre;
    std::string texto;
    double esperado;
};

const CasoLectura kLecturas[] = {
    {"entero", "12", 12},
    {"blancos_alrededor", "  2.50  ", 2.5},
    {"tabulador", "\t7", 7},
    {"todos_los_blancos", "\t\n\v\f\r 7", 7},
    {"espacio_duro", "\2407", 0},
    {"coma", "2,5", 2},
    {"sin_entero", ".5", 0.5},
    {"sin_decimales", "5.", 5},
    {"exponente", "1e3", 1000},
    {"exponente_negativo", "2.5E-3", 0.0025},
    {"exponente_vacio", "5e", 5},
    {"exponente_solo_signo", "5e+", 5},
    {"unidad_detras", "12 Ohms", 12},
    {"coma_y_unidad", "12,5 Ohms", 12},
    {"cero_coma", "0,5 Ohms", 0},
    {"dos_puntos", "1.2.3", 1.2},
    {"vacio", "", 0},
    {"letras", "abc", 0},
    {"negativo", "-3", -3},
    {"signo_separado", "+ 5", 0},
    {"hexadecimal", "0x1A", 0},
    {"solo_punto", ".", 0},
    {"signo_solo", "-", 0},
    {"mas_inf", "+INF", kInf},
    {"menos_infinity", "-INFINITY", -kInf},
    {"inf_sin_signo", "INF", 0},
    {"inf_minusculas", "+inf", 0},
    {"mas_nan", "+NAN", kNaN},
    {"menos_nan", "-NANO", kNaN},
    {"nan_sin_signo", "NAN", 0},
    {"eco_inf", "INF Ohms", 0},
    {"1e309", "1e309", kInf},
    {"1e5000", "1e5000", kInf},
    {"menos_1e5000", "-1e5000", -kInf},
    {"1e-400", "1e-400", 0},
    {"1e-5000", "1e-5000", 0},
    {"1.8e308", "1.8e308", kInf},
    // From 2^1023 up the value is cut toward zero instead of rounded.
    {"casi_maximo", "1.7976931348623158e308", DBL_MAX},
    {"bajo_2a1024", "1.797693134862315907e308", DBL_MAX},
    {"sobre_2a1024", "1.797693134862315908e308", kInf},
    {"2a1023", "8.98846567431157953865e307", 0x1p1023},
    {"tramo_truncado", "1.5e308", 0x1.ab36d48e1acefp+1023},
    // Below the smallest subnormal the result is zero, not rounded up.
    {"minimo_subnormal", "4.940656458412465442e-324", 0x1p-1074},
    {"bajo_minimo_por_poco", "4.940656458412465441e-324", 0},
    {"bajo_minimo_17_cifras", "4.9406564584124654e-324", 0},
    {"bajo_minimo", "3e-324", 0},
    {"subnormal", "1e-320", 0x0.00000000007e8p-1022},
    {"minimo_normal", "2.2250738585072014e-308", DBL_MIN},
    // Either side of the midpoint between the largest subnormal and the
    // smallest normal double.
    {"bajo_la_costura", "2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
    {"sobre_la_costura", "2.2250738585072012e-308", DBL_MIN},
    // The rounding carries into the next power of two.
    {"arrastre_a_uno", "0.99999999999999999", 1.0},
    // The 20th digit on is dropped, not rounded.
    {"23_cifras", "12345678901234567890123", 1.2345678901234568e22},
    {"corte_sin_redondeo", "9007199254740993.0001", 9007199254740992.0},
    {"corte_decimal", "0.00000000000000000000123456789012345678999999", 1.234567890123456789e-21},
    {"solo_ceros", "-0000.0000e99999", 0},
    {"ceros_exponente_grande", "0e5000", 0},
    {"exponente_4932_tope", "0.0001e4932", kInf},
    {"exponente_4933_positivo", "0.0001e4933", kInf},
    {"exponente_4933_negativo", "100000e-4933", 0},
    {"bajo_maximo_extendido", "1.189731495357231765e4932", kInf},
    {"exponente_con_ceros", "1e000000000000000000000000000005", 1e5},
    {"exponente_30_cifras", "1e999999999999999999999999999999", kInf},
    {"exponente_30_cifras_negativo", "-1e-999999999999999999999999999999", 0},
    {"empate_a_par", "9007199254740993", 9007199254740992.0},
    {"empate_a_par_arriba", "9007199254740995", 9007199254740996.0},
};

TEST(LeerNumero, Tabla) {
    for (const CasoLectura& c : kLecturas) {
        SCOPED_TRACE(c.nombre);
        EXPECT_TRUE(MismoDoble(LeerNumero(c.texto), c.esperado));
    }
}

TEST(LeerNumero, DesbordaMasAllaDelExtendido) {
    const std::string textos[] = {
        "2e4932",
        "-2e4932",
        "1.189731495357231766e4932",  // the first 19-digit value above the largest extended
        "10000e4930",
        "1" + std::string(5000, '0'),
    };
    for (const std::string& t : textos) {
        SCOPED_TRACE(t.substr(0, 30));
        try {
            LeerNumero(t);
            ADD_FAILURE() << "no error";
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), "Floating point overflow");
        }
    }
}

TEST(LeerNumero, TextosPatologicos) {
    const std::string millon(1000000, '7');
    EXPECT_THROW(LeerNumero(millon), EOverflow);
    EXPECT_TRUE(MismoDoble(LeerNumero("0." + millon), 0.7777777777777777777));
    EXPECT_TRUE(MismoDoble(LeerNumero("0." + std::string(1000000, '0') + "1e4932"), 0));
    EXPECT_TRUE(MismoDoble(LeerNumero(millon + "e-999990"), 0));  // exponent past 4932
    EXPECT_TRUE(MismoDoble(LeerNumero(std::string(1000000, '0') + "5"), 5));
    EXPECT_TRUE(MismoDoble(LeerNumero(std::string(1000000, ' ')), 0));

    std::string controles;
    for (int c = 1; c < 32; ++c) controles += static_cast<char>(c);
    EXPECT_TRUE(MismoDoble(LeerNumero(controles + "5"), 0));

    std::mt19937_64 azar(7);
    const std::string alfabeto = "0123456789.eE+-INFA \t\x80\xA0";
    for (int i = 0; i < 20000; ++i) {
        std::string t(azar() % 24, ' ');
        for (char& c : t) c = alfabeto[azar() % alfabeto.size()];
        try {
            LeerNumero(t);
        } catch (const EOverflow&) {}
    }
}

// The C library's reading, correctly rounded, as the reference; in the
// direction given.
double ReferenciaStrtod(const std::string& texto, int redondeo = FE_TONEAREST) {
    std::fesetround(redondeo);
    const double r = std::strtod(texto.c_str(), nullptr);
    std::fesetround(FE_TONEAREST);
    return r;
}

// What the reading rules make of the correctly rounded references: infinity
// from 2^1024, the cut toward zero from 2^1023 and zero under 2^-1074.
double ReferenciaConReglas(const std::string& texto) {
    std::fesetround(FE_TOWARDZERO);
    const long double extendido = std::strtold(texto.c_str(), nullptr);
    std::fesetround(FE_TONEAREST);
    const double truncado = ReferenciaStrtod(texto, FE_TOWARDZERO);
    if (std::fabs(extendido) >= 0x1p1024L) return std::copysign(kInf, truncado);
    if (std::fabs(truncado) >= 0x1p1023) return truncado;
    if (truncado == 0.0) return 0.0;
    return ReferenciaStrtod(texto);
}

std::string CifrasAlAzar(std::mt19937_64& azar, int cuantas) {
    std::string s(static_cast<std::size_t>(cuantas), '0');
    for (char& c : s) c = static_cast<char>('0' + azar() % 10);
    if (s[0] == '0') s[0] = '1';
    return s;
}

TEST(LeerNumero, CoincideConStrtod) {
    std::mt19937_64 azar(20240601);
    for (int i = 0; i < 200000; ++i) {
        const int cifras = 1 + static_cast<int>(azar() % 19);
        const std::string d = CifrasAlAzar(azar, cifras);
        const int exponente = static_cast<int>(azar() % 660) - 345;
        std::string texto;
        switch (i % 3) {
        case 0: texto = d + "e" + std::to_string(exponente); break;
        case 1: texto = d.substr(0, 1) + "." + d.substr(1) + "E" + std::to_string(exponente); break;
        default: texto = "0.000" + d + "e" + std::to_string(exponente); break;
        }
        SCOPED_TRACE(texto);
        ASSERT_TRUE(MismoDoble(LeerNumero(texto), ReferenciaConReglas(texto)));
    }
}

TEST(LeerNumero, MasDe19CifrasSeCortan) {
    std::mt19937_64 azar(99);
    for (int i = 0; i < 50000; ++i) {
        const std::string d = CifrasAlAzar(azar, 20 + static_cast<int>(azar() % 20));
        const std::string e = "e" + std::to_string(static_cast<int>(azar() % 640) - 330);
        const std::string texto = d.substr(0, 1) + "." + d.substr(1) + e;
        const std::string cortado = d.substr(0, 1) + "." + d.substr(1, 18) + e;
        SCOPED_TRACE(texto);
        ASSERT_TRUE(MismoDoble(LeerNumero(texto), ReferenciaConReglas(cortado)));
    }
}

// Texts close to the midpoint between two doubles, and exact midpoints,
// where a rounding mistake would show.
TEST(LeerNumero, CercaDelPuntoMedio) {
    std::mt19937_64 azar(12345);
    for (int i = 0; i < 100000; ++i) {
        double d;
        do {
            d = std::bit_cast<double>(azar() & 0x7FFFFFFFFFFFFFFFu);
        } while (!std::isfinite(d) || d == DBL_MAX);
        const long double medio = static_cast<long double>(d) +
                                  (static_cast<long double>(std::nextafter(d, kInf)) - static_cast<long double>(d)) / 2;
        char texto[64];
        std::snprintf(texto, sizeof texto, "%.*Le", 15 + i % 4, medio);
        SCOPED_TRACE(texto);
        ASSERT_TRUE(MismoDoble(LeerNumero(texto), ReferenciaConReglas(texto)));
    }
    for (int i = 0; i < 20000; ++i) {
        // An integer double from 2^53 up, and its midpoint with the next.
        const auto d = static_cast<double>((azar() >> 1) | (std::uint64_t{1} << 53));
        const auto medio = static_cast<std::uint64_t>(d) +
                           (static_cast<std::uint64_t>(std::nextafter(d, kInf)) - static_cast<std::uint64_t>(d)) / 2;
        const std::string texto = std::to_string(medio);
        if (texto.size() > 19) continue;
        SCOPED_TRACE(texto);
        ASSERT_TRUE(MismoDoble(LeerNumero(texto), ReferenciaStrtod(texto)));
    }
}

// The exact reading searches from an estimate; with estimates far off, at
// either end of the doubles or meaningless, it still finds the value next to
// the subnormal, normal and cut boundaries, within a bounded number of exact
// comparisons.
TEST(LeerNumero, LecturaExactaAcotadaConEstimacionLejana) {
    const struct {
        const char* nombre;
        std::uint64_t m;
        int k;
        double esperado;
    } casos[] = {
        {"bajo_la_costura", 22250738585072011u, -324, 0x0.fffffffffffffp-1022},
        {"sobre_la_costura", 22250738585072012u, -324, DBL_MIN},
        {"minimo_subnormal", 4940656458412465442u, -342, 0x1p-1074},
        {"bajo_minimo", 4940656458412465441u, -342, 0},
        {"subnormal", 1, -320, 0x0.00000000007e8p-1022},
        {"maximo", 17976931348623158u, 292, DBL_MAX},
        {"tramo_truncado", 15, 307, 0x1.ab36d48e1acefp+1023},
        {"sobre_2a1024", 1797693134862315908u, 290, kInf},
        {"uno", 1, 0, 1.0},
    };
    const double estimaciones[] = {0.0, 0x1p-1074, DBL_MIN, 1.0, 0x1p1023, DBL_MAX, kInf, -1.0, kNaN};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const double estimado : estimaciones) {
            SCOPED_TRACE(estimado);
            int comparaciones = 0;
            EXPECT_TRUE(MismoDoble(numeros::LeerExacto(c.m, c.k, estimado, comparaciones), c.esperado));
            EXPECT_LE(comparaciones, numeros::kMaxComparaciones);
        }
    }
}

// The fast readings against the exact one on the same integer and power.
TEST(LeerNumero, CaminoRapidoIgualAlExacto) {
    std::mt19937_64 azar(4321);
    for (int i = 0; i < 100000; ++i) {
        const int cifras = 1 + static_cast<int>(azar() % 19);
        const std::string d = CifrasAlAzar(azar, cifras);
        const int k = static_cast<int>(azar() % 651) - 342;
        if (cifras + k > 309 || cifras + k < -323) continue;
        SCOPED_TRACE(d + "e" + std::to_string(k));
        ASSERT_TRUE(MismoDoble(LeerNumero(d + "e" + std::to_string(k)), numeros::LeerExacto(std::stoull(d), k)));
    }
}

}  // namespace
