// Number texts: reading what the user typed, writing echoes and results.
// All texts are 8-bit Windows-1252.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The decimal form of a double: 0.d1d2d3... x 10^Exponente.
struct CifrasDecimales {
    std::int16_t Exponente = 0;  // 32767 infinity, -32768 NaN
    bool Negativo = false;
    std::string Cifras;  // 0 to 18 digits, neither first nor last is '0'
};

// The regional separators, one Windows-1252 byte each.
extern char SeparadorDecimal;  // default '.'
extern char SeparadorMiles;    // default ','

double LeerNumero(const std::string& texto);
std::string TextoNumero(double valor);
std::string FormatearResultado(double q);  // throws EInvalidOp for a NaN
std::string FormatearReal(double valor, TFloatFormat formato, int precision, int cifras);
// FormatearReal and CifrasDecimalesDe bring the precision into the range 2 to 18.
CifrasDecimales CifrasDecimalesDe(double valor, int precision, int limiteDecimales);

// Reads both separators from the user's numeric locale.
void LeerSeparadores();

// What the locale says for one separator, as the C library gives it for the
// process (UTF-8 or another multibyte text; empty when the locale has none).
struct RespuestaLocale {
    std::string decimal;
    std::string miles;
};
// Tests and the settings-change path can replace where the answer comes from;
// an empty function restores the C library.
void FijarFuenteLocale(std::function<RespuestaLocale()> fuente);
