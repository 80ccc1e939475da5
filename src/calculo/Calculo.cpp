#include "Calculo.h"

#include <cmath>
#include <initializer_list>

#include "Excepciones.h"

double Dato1 = 0.0;
double Dato2 = 0.0;
double Dato3 = 0.0;
double ResultadoQ = 0.0;
std::string TextoResultado;

namespace {

// Calories per joule, kilocalories per watt-hour and per kilowatt-hour. The
// first two are the nearest doubles to 0.24 and 0.864, widened as they are: the chain
// starts from the stored constant, not from a more precise decimal.
constexpr double kCalPorJulio = 0.24;
constexpr double kKcalPorWh = 0.864;
constexpr double kKcalPorKwh = 864.0;

// One step of the chain in extended precision. Infinity times zero is the
// one invalid operation a product can meet; it is checked here rather than
// trapped, and a NaN passes through as the hardware gives it.
long double Multiplicar(long double producto, double factor) {
    if ((std::isinf(producto) && factor == 0.0) || (producto == 0.0L && std::isinf(factor))) {
        throw EInvalidOp();
    }
    return producto * static_cast<long double>(factor);
}

long double Cadena(double constante, std::initializer_list<double> factores) {
    long double producto = constante;
    for (const double f : factores) producto = Multiplicar(producto, f);
    return producto;
}

}  // namespace

double CalcularQ(ModoEntrada modo, SistemaUnidades sistema, double dato1, double dato2, double dato3) {
    const bool basicas = sistema == UnidadesBasicas;
    long double q = 0.0L;
    switch (modo) {
    case ModoRIt:
        // The square of the current is two multiplications in the chain.
        q = Cadena(basicas ? kCalPorJulio : kKcalPorWh, {dato1, dato2, dato2, dato3});
        break;
    case ModoPt: q = Cadena(basicas ? kCalPorJulio : kKcalPorKwh, {dato1, dato2}); break;
    case ModoE: q = Cadena(basicas ? kCalPorJulio : kKcalPorKwh, {dato1}); break;
    }
    // Four doubles cannot leave the extended range, so the only overflow is
    // the final rounding to double.
    const auto resultado = static_cast<double>(q);
    if (std::isinf(resultado) && std::isfinite(q)) throw EOverflow();
    return resultado;
}
