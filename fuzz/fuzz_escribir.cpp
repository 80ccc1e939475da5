// The writers on any double, layout, precision, digits and separators: the
// 18 digits of the decimal form against the C library's correctly rounded
// ones, and every text made of the allowed characters within its length.
//
// Input: 8 bytes of the double (little-endian bit pattern), then one byte
// each for the layout, the precision and the digits (signed), the decimal
// and the thousands separator. Missing bytes read as 0.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Excepciones.h"
#include "Textos.h"

namespace {

// The longest text is an ffNumber: a sign, 18 integer digits with 5
// thousands separators, the decimal separator and 18 decimals.
constexpr std::size_t kLongitudMaxima = 1 + 18 + 5 + 1 + 18;

[[noreturn]] void Fallo(double v, const std::string& que) {
    std::fprintf(stderr, "%a: %s\n", v, que.c_str());
    std::abort();
}

// The C library writes the exact value rounded to nearest, ties to even.
void CompararConSnprintf(double v) {
    const CifrasDecimales d = CifrasDecimalesDe(v, 18, 9999);
    if (v == 0.0 || !std::isfinite(v)) {
        const int exponente = v == 0.0 ? 0 : std::isnan(v) ? -32768 : 32767;
        const bool negativo = std::isinf(v) && v < 0;
        if (d.Exponente != exponente || d.Negativo != negativo || !d.Cifras.empty()) Fallo(v, "special value");
        return;
    }
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.17e", std::fabs(v));
    std::string cifras = std::string(1, texto[0]) + std::string(texto + 2, 17);
    while (cifras.back() == '0') cifras.pop_back();
    const int exponente = std::atoi(texto + 20) + 1;
    if (d.Cifras != cifras || d.Exponente != exponente || d.Negativo != std::signbit(v)) {
        Fallo(v, "digits " + d.Cifras + "E" + std::to_string(d.Exponente) + " instead of " + cifras + "E" +
                     std::to_string(exponente));
    }
}

void ComprobarCifras(double v, int precision, int limite) {
    const CifrasDecimales d = CifrasDecimalesDe(v, precision, limite);
    const std::size_t maximo = static_cast<std::size_t>(precision < 2 ? 2 : precision > 18 ? 18 : precision);
    if (d.Cifras.size() > maximo) Fallo(v, "more digits than the precision: " + d.Cifras);
    for (const char c : d.Cifras)
        if (c < '0' || c > '9') Fallo(v, "not a digit: " + d.Cifras);
    if (!d.Cifras.empty() && (d.Cifras.front() == '0' || d.Cifras.back() == '0'))
        Fallo(v, "zero at an end: " + d.Cifras);
}

void ComprobarTexto(double v, const std::string& texto) {
    if (texto == "INF" || texto == "-INF" || texto == "NAN") {
        if (std::isfinite(v)) Fallo(v, "a word for a finite value: " + texto);
        return;
    }
    if (!std::isfinite(v)) Fallo(v, "no word for " + texto);
    if (texto.empty() || texto.size() > kLongitudMaxima) Fallo(v, "length of \"" + texto + "\"");
    for (const char c : texto) {
        const bool permitido =
            (c >= '0' && c <= '9') || c == 'E' || c == '+' || c == '-' || c == SeparadorDecimal || c == SeparadorMiles;
        if (!permitido) Fallo(v, "character in \"" + texto + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    std::uint8_t bytes[13] = {};
    std::memcpy(bytes, datos, tamano < sizeof bytes ? tamano : sizeof bytes);
    double v;
    std::memcpy(&v, bytes, sizeof v);
    const auto formato = static_cast<TFloatFormat>(bytes[8] % 5);
    const int precision = static_cast<std::int8_t>(bytes[9]);
    const int cifras = static_cast<std::int8_t>(bytes[10]);
    SeparadorDecimal = static_cast<char>(bytes[11]);
    SeparadorMiles = static_cast<char>(bytes[12]);

    CompararConSnprintf(v);
    ComprobarCifras(v, precision, cifras);
    ComprobarTexto(v, FormatearReal(v, formato, precision, cifras));
    ComprobarTexto(v, TextoNumero(v));
    try {
        ComprobarTexto(v, FormatearResultado(v));
        if (std::isnan(v)) Fallo(v, "a NaN result written");
    } catch (const EInvalidOp&) {
        if (!std::isnan(v)) Fallo(v, "invalid operation");
    }
    return 0;
}
