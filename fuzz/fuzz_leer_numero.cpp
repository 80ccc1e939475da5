// LeerNumero on any bytes, against the reading rules written again as plainly
// as possible on top of the C library's correctly rounded strtod and strtold;
// and every finite value read goes through its echo and back to the same text.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Excepciones.h"
#include "Textos.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Esperado {
    bool desborda = false;
    double valor = 0.0;
};

bool Cifra(char c) { return c >= '0' && c <= '9'; }

long double ExtendidoHacia(const std::string& texto, int sentido) {
    std::fesetround(sentido);
    const long double r = std::strtold(texto.c_str(), nullptr);
    std::fesetround(FE_TONEAREST);
    return r;
}

double DobleHacia(const std::string& texto, int sentido) {
    std::fesetround(sentido);
    const double r = std::strtod(texto.c_str(), nullptr);
    std::fesetround(FE_TONEAREST);
    return r;
}

// The reference: the text is scanned into its digits and exponent, and the
// first 19 significant digits go to the C library as "0.<digits>e<power>",
// rounded in the direction that each range of the rules asks for.
Esperado Referencia(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= 9 && t[i] <= 13))) ++i;
    bool negativo = false;
    bool signo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negativo = t[i] == '-';
        signo = true;
        ++i;
    }
    if (signo && t.compare(i, 3, "INF") == 0) return {false, negativo ? -kInf : kInf};
    if (signo && t.compare(i, 3, "NAN") == 0) return {false, std::numeric_limits<double>::quiet_NaN()};

    std::string enteros;
    std::string decimales;
    while (i < t.size() && Cifra(t[i])) enteros += t[i++];
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Cifra(t[i])) decimales += t[i++];
    }
    if (enteros.empty() && decimales.empty()) return {};

    long long exponente = 0;
    bool exponenteNegativo = false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponenteNegativo = t[i++] == '-';
        while (i < t.size() && Cifra(t[i])) {
            exponente = std::min(exponente * 10 + (t[i++] - '0'), 1000000000LL);
        }
    }

    const std::string todas = enteros + decimales;
    const std::size_t primera = todas.find_first_not_of('0');
    if (primera == std::string::npos) return {};
    if (exponente > 4932) return {false, exponenteNegativo ? 0.0 : (negativo ? -kInf : kInf)};

    const long long potencia = static_cast<long long>(enteros.size()) - static_cast<long long>(primera) +
                               (exponenteNegativo ? -exponente : exponente);
    const std::string texto = "0." + todas.substr(primera, 19) + "e" + std::to_string(potencia);

    // Above the largest extended value the reading fails; rounded upward,
    // exactly those values become infinite.
    if (std::isinf(ExtendidoHacia(texto, FE_UPWARD))) return {true, 0.0};
    // Cut toward zero, the extended and double results keep every comparison
    // with a power of two that they can hold.
    double magnitud;
    if (ExtendidoHacia(texto, FE_TOWARDZERO) >= 0x1p1024L) {
        magnitud = kInf;
    } else if (const double cortado = DobleHacia(texto, FE_TOWARDZERO); cortado >= 0x1p1023) {
        magnitud = cortado;
    } else if (cortado == 0.0) {
        return {};
    } else {
        magnitud = DobleHacia(texto, FE_TONEAREST);
    }
    return {false, negativo ? -magnitud : magnitud};
}

[[noreturn]] void Fallo(const std::string& texto, const char* que, double obtenido, double esperado) {
    std::fprintf(stderr, "LeerNumero(\"%s\"): %s: %a instead of %a\n", texto.c_str(), que, obtenido, esperado);
    std::abort();
}

bool Iguales(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    const Esperado esperado = Referencia(texto);

    double leido;
    try {
        leido = LeerNumero(texto);
    } catch (const EOverflow&) {
        if (!esperado.desborda) Fallo(texto, "overflow error", 0, esperado.valor);
        return 0;
    }
    if (esperado.desborda) Fallo(texto, "no overflow error", leido, 0);
    if (!Iguales(leido, esperado.valor)) Fallo(texto, "value", leido, esperado.valor);

    // The echo of a finite value holds at most 15 significant digits, which
    // read back to a double whose echo is the same text.
    if (std::isfinite(leido)) {
        SeparadorDecimal = '.';
        SeparadorMiles = ',';
        const std::string eco = TextoNumero(leido);
        const double otra = LeerNumero(eco);
        if (std::isfinite(otra) && TextoNumero(otra) != eco) Fallo(eco, "echo read back", otra, leido);
    }
    return 0;
}
