// Input modes, unit systems, the stored values and the heat formulas.
#pragma once

#include <cfloat>
#include <string>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended format");

// Plain enumerations, like the layer's: the names carry their kind.
enum ModoEntrada { ModoRIt, ModoPt, ModoE };
enum SistemaUnidades { UnidadesBasicas, UnidadesPracticas };

// The program-wide stored values: one instance each for the whole run.
// Only the entry handlers of the main window write them.
extern double Dato1;
extern double Dato2;
extern double Dato3;
extern double ResultadoQ;
extern std::string TextoResultado;  // Windows-1252, without the unit

// The heat of a mode and unit system. Evaluated left to right from the
// constant in extended precision and rounded once to double.
// Throws EOverflow when the product does not fit a double and EInvalidOp for
// an infinity times a zero. A NaN factor gives a NaN without an error.
double CalcularQ(ModoEntrada modo, SistemaUnidades sistema, double dato1, double dato2, double dato3);
