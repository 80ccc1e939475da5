// The regional separators on Linux: the numeric locale that the C library
// resolves for the process from the environment (LC_ALL, LC_NUMERIC, LANG),
// read without touching the process's own locale.

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "Ansi.h"
#include "Textos.h"

namespace {

std::function<RespuestaLocale()>& FuenteLocale() {
    static std::function<RespuestaLocale()> fuente;
    return fuente;
}

std::string AUtf8(const std::string& texto, const char* codificacion) {
    if (texto.empty() || std::strcmp(codificacion, "UTF-8") == 0) return texto;
    iconv_t conversor = iconv_open("UTF-8", codificacion);
    if (conversor == reinterpret_cast<iconv_t>(-1)) return {};
    std::string entrada = texto;
    std::string salida(texto.size() * 4 + 4, '\0');
    char* desde = entrada.data();
    std::size_t quedanEntrada = entrada.size();
    char* hacia = salida.data();
    std::size_t quedanSalida = salida.size();
    const std::size_t r = iconv(conversor, &desde, &quedanEntrada, &hacia, &quedanSalida);
    iconv_close(conversor);
    if (r == static_cast<std::size_t>(-1)) return {};
    salida.resize(salida.size() - quedanSalida);
    return salida;
}

// The character set of the numeric locale's texts, which belongs to that
// locale and not to LC_CTYPE.
std::string CodificacionDe(locale_t numerico) {
    std::string codificacion = "UTF-8";
#ifdef _NL_LOCALE_NAME
    const char* nombre = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), numerico);
    if (nombre != nullptr && *nombre != '\0') {
        locale_t caracteres = newlocale(LC_CTYPE_MASK, nombre, static_cast<locale_t>(nullptr));
        if (caracteres != static_cast<locale_t>(nullptr)) {
            codificacion = nl_langinfo_l(CODESET, caracteres);
            freelocale(caracteres);
        }
    }
#else
    (void)numerico;
#endif
    return codificacion;
}

RespuestaLocale PreguntarBibliotecaC() {
    RespuestaLocale respuesta;
    locale_t numerico = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numerico == static_cast<locale_t>(nullptr)) return respuesta;
    const std::string codificacion = CodificacionDe(numerico);
    respuesta.decimal = AUtf8(nl_langinfo_l(RADIXCHAR, numerico), codificacion.c_str());
    respuesta.miles = AUtf8(nl_langinfo_l(THOUSEP, numerico), codificacion.c_str());
    freelocale(numerico);
    return respuesta;
}

// The one code point of a UTF-8 text, if it holds exactly one.
std::optional<char32_t> UnCodigo(const std::string& utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto primero = static_cast<unsigned char>(utf8[0]);
    std::size_t largo;
    char32_t codigo;
    if (primero < 0x80) {
        largo = 1;
        codigo = primero;
    } else if ((primero & 0xE0) == 0xC0) {
        largo = 2;
        codigo = primero & 0x1Fu;
    } else if ((primero & 0xF0) == 0xE0) {
        largo = 3;
        codigo = primero & 0x0Fu;
    } else if ((primero & 0xF8) == 0xF0) {
        largo = 4;
        codigo = primero & 0x07u;
    } else {
        return std::nullopt;
    }
    if (utf8.size() != largo) return std::nullopt;
    for (std::size_t i = 1; i < largo; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        codigo = (codigo << 6) | (c & 0x3Fu);
    }
    constexpr char32_t kMinimo[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codigo < kMinimo[largo] || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) {
        return std::nullopt;  // overlong or not a character
    }
    return codigo;
}

// A separator is used when it is one character that Windows-1252 can hold.
// Every kind of no-break space becomes the code page's one, 160.
std::optional<char> Separador1252(const std::string& utf8) {
    const std::optional<char32_t> codigo = UnCodigo(utf8);
    if (!codigo || *codigo == 0) return std::nullopt;
    const char32_t c = *codigo;
    if (c == 0x202F || c == 0x2007) return static_cast<char>(0xA0);
    if (const std::optional<unsigned char> byte = AnsiDeUnicode(c)) return static_cast<char>(*byte);
    return std::nullopt;
}

}  // namespace

void FijarFuenteLocale(std::function<RespuestaLocale()> fuente) { FuenteLocale() = std::move(fuente); }

void LeerSeparadores() {
    const RespuestaLocale respuesta = FuenteLocale() ? FuenteLocale()() : PreguntarBibliotecaC();
    SeparadorDecimal = Separador1252(respuesta.decimal).value_or('.');
    SeparadorMiles = Separador1252(respuesta.miles).value_or(',');
}
