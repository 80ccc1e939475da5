#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "Excepciones.h"
#include "NumerosExactos.h"
#include "Textos.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every test here sets the separators it needs; leave the defaults behind.
class Formatear : public ::testing::Test {
protected:
    void TearDown() override {
        SeparadorDecimal = '.';
        SeparadorMiles = ',';
    }
    static void Espanol() {
        SeparadorDecimal = ',';
        SeparadorMiles = '.';
    }
    static void Ingles() {
        SeparadorDecimal = '.';
        SeparadorMiles = ',';
    }
};

struct CasoTexto {
    const char* nombre;
    double valor;
    const char* espanol;
    const char* ingles;
};

const CasoTexto kTextoNumero[] = {
    {"entero", 12, "12", "12"},
    {"decimal", 2.5, "2,5", "2.5"},
    {"constante", 0.24, "0,24", "0.24"},
    {"sin_miles", 1500, "1500", "1500"},
    {"grande_plano", 1234567.891, "1234567,891", "1234567.891"},
    {"pequeno_plano", 0.0001, "0,0001", "0.0001"},
    {"pequeno_cientifico", 0.00001, "1E-5", "1E-5"},
    {"cientifico_decimal", 0.000015, "1,5E-5", "1.5E-5"},
    {"quince_nueves", 999999999999999, "999999999999999", "999999999999999"},
    {"1e15", 1e15, "1E15", "1E15"},
    {"18_cifras", 123456789012345678.0, "1,23456789012346E17", "1.23456789012346E17"},
    {"pi", 3.14159265358979323846, "3,14159265358979", "3.14159265358979"},
    {"casi_dos", 2.0000000000000004, "2", "2"},
    {"subnormal", 1e-320, "9,99988867182683E-321", "9.99988867182683E-321"},
    {"infinito", kInf, "INF", "INF"},
    {"menos_infinito", -kInf, "-INF", "-INF"},
    {"nan", kNaN, "NAN", "NAN"},
    {"cero", 0.0, "0", "0"},
    {"menos_cero", -0.0, "0", "0"},
    {"negativo", -2.5, "-2,5", "-2.5"},
    {"redondeo_a_potencia", 999999999999999.875, "1E15", "1E15"},
    {"maximo", DBL_MAX, "1,79769313486232E308", "1.79769313486232E308"},
};

const CasoTexto kResultado[] = {
    {"cero", 0, "0,00E+00", "0.00E+00"},
    {"muy_pequeno", 0.0000005, "5,00E-07", "5.00E-07"},
    {"pequeno", 0.000123456, "1,23E-04", "1.23E-04"},
    {"bajo_limite", 0.0009994, "9,99E-04", "9.99E-04"},
    {"bajo_limite_sube", 0.00099951, "1,00E-03", "1.00E-03"},
    {"limite", 0.001, "0,00", "0.00"},
    {"menos_limite", -0.001, "0,00", "0.00"},
    {"sobre_limite", 0.0049, "0,00", "0.00"},
    {"media_centesima", 0.005, "0,01", "0.01"},
    {"mitad_hacia_arriba", 0.125, "0,13", "0.13"},
    {"constante", 0.24, "0,24", "0.24"},
    {"guardado_por_debajo", 1.005, "1,00", "1.00"},
    {"guardado_por_debajo_2", 2.675, "2,67", "2.67"},
    {"centenas", 864, "864,00", "864.00"},
    {"miles", 1234.5, "1.234,50", "1,234.50"},
    {"guardado_por_encima", 1234.565, "1.234,57", "1,234.57"},
    {"decenas_de_miles", 12345.67, "12.345,70", "12,345.70"},
    {"arrastre_a_cien_mil", 99999.99, "100.000,00", "100,000.00"},
    {"cientos_de_miles", 123456.78, "123.457,00", "123,457.00"},
    {"bajo_millon", 999999.4, "999.999,00", "999,999.00"},
    {"millon_redondeado", 999999.5, "1E6", "1E6"},
    {"millones", 1234567.89, "1,23457E6", "1.23457E6"},
    {"pocas_cifras", 86400000, "8,64E7", "8.64E7"},
    {"1e300", 1e300, "1E300", "1E300"},
    {"maximo", DBL_MAX, "1,79769E308", "1.79769E308"},
    {"exponente_tres_cifras", 1e-100, "1,00E-100", "1.00E-100"},
    {"minimo_subnormal", 0x1p-1074, "4,94E-324", "4.94E-324"},
    {"infinito", kInf, "INF", "INF"},
    {"menos_infinito", -kInf, "-INF", "-INF"},
    {"negativo", -1234.5, "-1.234,50", "-1,234.50"},
    {"negativo_pequeno", -0.0005, "-5,00E-04", "-5.00E-04"},
};

void ComprobarTabla(const CasoTexto* casos, std::size_t n, std::string (*escribir)(double), void (*espanol)(),
                    void (*ingles)()) {
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(casos[i].nombre);
        espanol();
        EXPECT_EQ(escribir(casos[i].valor), casos[i].espanol);
        ingles();
        EXPECT_EQ(escribir(casos[i].valor), casos[i].ingles);
    }
}

TEST_F(Formatear, TextoNumero) { ComprobarTabla(kTextoNumero, std::size(kTextoNumero), TextoNumero, Espanol, Ingles); }

TEST_F(Formatear, FormatearResultado) {
    ComprobarTabla(kResultado, std::size(kResultado), FormatearResultado, Espanol, Ingles);
}

TEST_F(Formatear, LimiteEsElDobleMasCercanoAMilesima) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(0.001), 0x3F50624DD2F1A9FCu);
    EXPECT_EQ(FormatearResultado(std::bit_cast<double>(0x3F50624DD2F1A9FCu)), "0.00");
    EXPECT_EQ(FormatearResultado(std::bit_cast<double>(0x3F50624DD2F1A9FBu)), "1.00E-03");
    EXPECT_EQ(FormatearResultado(std::bit_cast<double>(0xBF50624DD2F1A9FBu)), "-1.00E-03");
}

TEST_F(Formatear, ResultadoNaNEsOperacionInvalida) {
    for (const double q : {kNaN, -kNaN}) {
        try {
            FormatearResultado(q);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message(), "Invalid floating point operation");
        }
    }
}

struct CasoReal {
    const char* nombre;
    double valor;
    TFloatFormat formato;
    int precision;
    int cifras;
    const char* esperado;
};

const CasoReal kReales[] = {
    {"precision_minima", 1.0 / 3, ffGeneral, 1, 0, "0.33"},
    {"precision_maxima", 1.0 / 3, ffGeneral, 30, 0, "0.333333333333333315"},
    {"pequeno_general", 0.00012, ffGeneral, 15, 0, "0.00012"},
    {"limite_plano", 123456, ffGeneral, 6, 0, "123456"},
    {"limite_cientifico", 1234567, ffGeneral, 6, 0, "1.23457E6"},
    {"relleno_ceros", 1e5, ffGeneral, 15, 0, "100000"},
    {"numero_tres_decimales", 1234.5, ffNumber, 18, 3, "1,234.500"},
    {"numero_sin_decimales", 1234567.4, ffNumber, 18, 0, "1,234,567"},
    {"numero_pequeno", 0.00042, ffNumber, 18, 5, "0.00042"},
    {"numero_ceros_y_cifras", 0.0123, ffNumber, 18, 3, "0.012"},
    {"exponente_cuatro_cifras", 12345, ffExponent, 4, 4, "1.235E+0004"},
    {"exponente_cero", 0, ffExponent, 5, 1, "0.0000E+0"},
    {"exponente_negativo", -0.5, ffExponent, 2, 2, "-5.0E-01"},
    {"fijo_sin_miles", 1234.5, ffFixed, 6, 2, "1234.50"},
    {"fijo_a_general", 1234567.0, ffFixed, 6, 2, "1.23457E6"},
};

TEST_F(Formatear, FormatearReal) {
    for (const CasoReal& c : kReales) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(FormatearReal(c.valor, c.formato, c.precision, c.cifras), c.esperado);
    }
}

struct CasoCifras {
    const char* nombre;
    double valor;
    int precision;
    int limite;
    int exponente;
    bool negativo;
    const char* cifras;
};

const CasoCifras kCifras[] = {
    {"cero", -0.0, 15, 9999, 0, false, ""},
    {"infinito", -kInf, 15, 9999, 32767, true, ""},
    {"nan", kNaN, 15, 9999, -32768, false, ""},
    {"arrastre_fuera", 99.95, 3, 9999, 3, false, "1"},
    {"dieciocho_cifras", 0.1, 18, 9999, 0, false, "100000000000000006"},
    {"corte_antes_de_todo", 0.0004, 6, 2, 0, false, ""},
    {"corte_cero_sube", -0.006, 6, 2, -1, true, "1"},
    {"corte_cero_se_pierde", -0.004, 6, 2, -2, false, ""},
    // The 18-digit rounding is ties to even on the exact value.
    {"empate_a_par", 123456789012345.0625, 18, 9999, 15, false, "123456789012345062"},
    {"empate_a_impar", 123456789012345.1875, 18, 9999, 15, false, "123456789012345188"},
    // 9.99999999999999999733e152 rounds to 10^18 at 18 digits, which folds
    // into 10^17 with the next exponent.
    {"pliegue_de_10a18", 0x1.317e5ef3ab327p+508, 18, 9999, 154, false, "1"},
};

TEST_F(Formatear, CifrasDecimalesDe) {
    for (const CasoCifras& c : kCifras) {
        SCOPED_TRACE(c.nombre);
        const CifrasDecimales d = CifrasDecimalesDe(c.valor, c.precision, c.limite);
        EXPECT_EQ(d.Exponente, c.exponente);
        EXPECT_EQ(d.Negativo, c.negativo);
        EXPECT_EQ(d.Cifras, c.cifras);
    }
}

// Precisions outside 2 to 18 are brought to the nearer end.
TEST_F(Formatear, CifrasDecimalesFueraDePrecision) {
    const struct {
        int precision;
        const char* tercio;
        const char* dosTercios;
    } casos[] = {
        {std::numeric_limits<int>::min(), "33", "67"},
        {-10, "33", "67"},
        {0, "33", "67"},
        {1, "33", "67"},
        {2, "33", "67"},
        {18, "333333333333333315", "66666666666666663"},
        {19, "333333333333333315", "66666666666666663"},
        {40, "333333333333333315", "66666666666666663"},
        {std::numeric_limits<int>::max(), "333333333333333315", "66666666666666663"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precision);
        EXPECT_EQ(CifrasDecimalesDe(1.0 / 3, c.precision, 9999).Cifras, c.tercio);
        EXPECT_EQ(CifrasDecimalesDe(2.0 / 3, c.precision, 9999).Cifras, c.dosTercios);
        EXPECT_EQ(CifrasDecimalesDe(2.0 / 3, c.precision, 9999).Exponente, 0);
    }
}

// The decimal exponent estimated from the binary one, against the exact
// powers: 10^f <= 2^e < 10^(f+1).
TEST_F(Formatear, Log10DePotencia2EsExacto) {
    for (int e = -1650; e <= 1650; ++e) {
        const int f = numeros::Log10DePotencia2(e);
        ASSERT_LE(numeros::CompararDecimalBinario(1, f, 1, e), 0) << e;
        ASSERT_GT(numeros::CompararDecimalBinario(1, f + 1, 1, e), 0) << e;
    }
}

// The exact 18-digit form is searched from an estimate; with estimates far off
// it still finds the 18 digits, next to the boundaries of the subnormals and
// the fold of 10^18, within a bounded number of exact comparisons.
TEST_F(Formatear, Decimal18ExactoAcotadoConEstimacionLejana) {
    const struct {
        const char* nombre;
        double valor;
        std::uint64_t n;
        int exponente;
    } casos[] = {
        {"minimo_subnormal", 0x1p-1074, 494065645841246544u, -323},
        {"maximo_subnormal", 0x0.fffffffffffffp-1022, 222507385850720089u, -307},
        {"minimo_normal", DBL_MIN, 222507385850720138u, -307},
        {"maximo", DBL_MAX, 179769313486231571u, 309},
        {"pliegue_de_10a18", 0x1.317e5ef3ab327p+508, 100000000000000000u, 154},
        {"uno", 1.0, 100000000000000000u, 1},
    };
    const std::uint64_t estimaciones[] = {0, 100000000000000000u, 999999999999999999u, ~std::uint64_t{0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const std::uint64_t estimado : estimaciones) {
            SCOPED_TRACE(estimado);
            int comparaciones = 0;
            const numeros::Decimal18 d = numeros::Decimal18Exacto(c.valor, estimado, comparaciones);
            EXPECT_EQ(d.n, c.n);
            EXPECT_EQ(d.exponente, c.exponente);
            EXPECT_LE(comparaciones, numeros::kMaxComparaciones);
        }
    }
}

// The C library writes the exact value rounded to nearest, ties to even:
// the same 18 digits.
std::string CifrasDeReferencia(double v, int& exponente) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.17e", std::fabs(v));
    std::string cifras = std::string(1, texto[0]) + std::string(texto + 2, 17);
    exponente = std::atoi(texto + 20) + 1;
    while (!cifras.empty() && cifras.back() == '0') cifras.pop_back();
    return cifras;
}

double DobleAlAzar(std::mt19937_64& azar) {
    double d;
    do {
        d = std::bit_cast<double>(azar());
    } while (!std::isfinite(d) || d == 0.0);
    return d;
}

TEST_F(Formatear, DieciochoCifrasComoSnprintf) {
    std::mt19937_64 azar(555);
    for (int i = 0; i < 300000; ++i) {
        // Half the values are short decimals, the common case.
        const double v = i % 2 == 0 ? DobleAlAzar(azar) : static_cast<double>(azar() % 100000000) / 10000.0;
        if (v == 0.0) continue;
        int exponente = 0;
        const std::string cifras = CifrasDeReferencia(v, exponente);
        const CifrasDecimales d = CifrasDecimalesDe(v, 18, 9999);
        ASSERT_EQ(d.Cifras, cifras) << v;
        ASSERT_EQ(d.Exponente, exponente) << v;
        ASSERT_EQ(d.Negativo, v < 0) << v;
    }
}

TEST_F(Formatear, CaminoRapidoIgualAlExacto) {
    std::mt19937_64 azar(777);
    for (int i = 0; i < 50000; ++i) {
        const double v = std::fabs(DobleAlAzar(azar));
        const numeros::Decimal18 exacto = numeros::Decimal18Exacto(v);
        std::string cifras = std::to_string(exacto.n);
        while (cifras.back() == '0') cifras.pop_back();
        const CifrasDecimales d = CifrasDecimalesDe(v, 18, 9999);
        ASSERT_EQ(d.Cifras, cifras) << v;
        ASSERT_EQ(d.Exponente, exacto.exponente) << v;
    }
}

// With the full stop as decimal separator, a value of at most 15
// significant digits reads back from its echo unchanged.
TEST_F(Formatear, IdaYVuelta) {
    std::mt19937_64 azar(2024);
    for (int i = 0; i < 200000; ++i) {
        const int cifras = 1 + static_cast<int>(azar() % 15);
        std::string d = std::to_string(azar() % 1000000000000000u);
        d = d.substr(0, static_cast<std::size_t>(cifras));
        const std::string texto = d + "e" + std::to_string(static_cast<int>(azar() % 590) - 300);
        const double x = std::strtod(texto.c_str(), nullptr);
        const double y = i % 2 == 0 ? x : -x;
        SCOPED_TRACE(texto);
        ASSERT_EQ(LeerNumero(TextoNumero(y)), y) << TextoNumero(y);
    }
}

}  // namespace
