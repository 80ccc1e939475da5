#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Calculo.h"
#include "Excepciones.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CasoQ {
    const char* nombre;
    ModoEntrada modo;
    SistemaUnidades sistema;
    double dato1, dato2, dato3;
    double esperado;
};

// Results must be these exact doubles, not merely close to them.
const CasoQ kCasos[] = {
    {"energia_julios", ModoE, UnidadesBasicas, 1000, 0, 0, 240},
    {"energia_kwh", ModoE, UnidadesPracticas, 2.5, 0, 0, 2160},
    {"potencia_vatios", ModoPt, UnidadesBasicas, 100, 60, 0, 1440},
    {"potencia_kw", ModoPt, UnidadesPracticas, 2, 3, 0, 5184},
    {"rit_basicas", ModoRIt, UnidadesBasicas, 10, 2, 60, 576},
    {"rit_practicas", ModoRIt, UnidadesPracticas, 10, 2, 1, 34.56},
    // Rounding every product to double would give 1944.0000000000002.
    {"intermedios_extendidos", ModoRIt, UnidadesBasicas, 1, 1.5, 3600, 1944},
    // The constant is the double below 0.24; the exact decimal would give 2.64.
    {"constante_como_doble", ModoE, UnidadesBasicas, 11, 0, 0, 2.6399999999999997},
    {"campo_sin_confirmar", ModoRIt, UnidadesBasicas, 0, 0, 60, 0},
    {"dato_de_otro_modo", ModoPt, UnidadesBasicas, 10, 5, 0, 12},
    {"argumentos_no_usados", ModoE, UnidadesBasicas, 1000, kNaN, kInf, 240},
    {"cerca_del_maximo", ModoE, UnidadesPracticas, 2e305, 0, 0,
     static_cast<double>(864.0L * static_cast<long double>(2e305))},
    {"infinito", ModoE, UnidadesBasicas, kInf, 0, 0, kInf},
    {"infinito_con_signo", ModoPt, UnidadesBasicas, kInf, -2, 0, -kInf},
    {"bajo_minimo_es_cero", ModoRIt, UnidadesBasicas, 1e-200, 1e-100, 1, 0},
    {"subnormal", ModoE, UnidadesPracticas, 1e-320, 0, 0, 864 * 1e-320},
};

TEST(CalcularQ, Formulas) {
    for (const CasoQ& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        const double q = CalcularQ(c.modo, c.sistema, c.dato1, c.dato2, c.dato3);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(q), std::bit_cast<std::uint64_t>(c.esperado))
            << q << " != " << c.esperado;
    }
}

TEST(CalcularQ, ConstantesSonLosDoblesMasCercanos) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CalcularQ(ModoE, UnidadesBasicas, 1, 0, 0)), 0x3FCEB851EB851EB8u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CalcularQ(ModoRIt, UnidadesPracticas, 1, 1, 1)), 0x3FEBA5E353F7CED9u);
    EXPECT_EQ(CalcularQ(ModoE, UnidadesPracticas, 1, 0, 0), 864.0);
}

TEST(CalcularQ, NaNPasaSinError) {
    EXPECT_TRUE(std::isnan(CalcularQ(ModoRIt, UnidadesBasicas, kNaN, 2, 3)));
    // Once the product is a NaN, a later zero is no infinity times zero.
    EXPECT_TRUE(std::isnan(CalcularQ(ModoRIt, UnidadesBasicas, kNaN, 0, kInf)));
    EXPECT_TRUE(std::isnan(CalcularQ(ModoPt, UnidadesPracticas, kInf, kNaN, 0)));
}

struct CasoError {
    const char* nombre;
    ModoEntrada modo;
    SistemaUnidades sistema;
    double dato1, dato2, dato3;
    bool desbordamiento;  // EOverflow, otherwise EInvalidOp
};

const CasoError kErrores[] = {
    {"desborda_al_guardar", ModoE, UnidadesPracticas, 1e306, 0, 0, true},
    {"desborda_negativo", ModoRIt, UnidadesBasicas, -1e300, 1e10, 1, true},
    {"infinito_por_cero", ModoRIt, UnidadesBasicas, kInf, 0, 5, false},
    {"cero_por_infinito", ModoRIt, UnidadesPracticas, 0, kInf, 5, false},
    {"infinito_por_cero_al_final", ModoPt, UnidadesBasicas, -kInf, 0, 0, false},
};

TEST(CalcularQ, Errores) {
    for (const CasoError& c : kErrores) {
        SCOPED_TRACE(c.nombre);
        try {
            CalcularQ(c.modo, c.sistema, c.dato1, c.dato2, c.dato3);
            ADD_FAILURE() << "no error";
        } catch (const EOverflow& e) {
            EXPECT_TRUE(c.desbordamiento);
            EXPECT_EQ(e.Message(), "Floating point overflow");
        } catch (const EInvalidOp& e) {
            EXPECT_FALSE(c.desbordamiento);
            EXPECT_EQ(e.Message(), "Invalid floating point operation");
        }
    }
}

}  // namespace
