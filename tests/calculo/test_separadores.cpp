#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "Textos.h"

namespace {

class Separadores : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("LC_ALL")) lcAllAnterior_ = v;
    }
    void TearDown() override {
        FijarFuenteLocale({});
        if (lcAllAnterior_) {
            setenv("LC_ALL", lcAllAnterior_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        SeparadorDecimal = '.';
        SeparadorMiles = ',';
    }
    static void Responder(std::string decimal, std::string miles) {
        FijarFuenteLocale([=] { return RespuestaLocale{decimal, miles}; });
    }

private:
    std::optional<std::string> lcAllAnterior_;
};

struct CasoSeparador {
    const char* nombre;
    const char* decimal;
    const char* miles;
    char esperadoDecimal;
    char esperadoMiles;
};

const CasoSeparador kCasos[] = {
    {"espanol", ",", ".", ',', '.'},
    {"ingles", ".", ",", '.', ','},
    {"varios_caracteres", "::", "ab", '.', ','},
    {"sin_separador_de_miles", ",", "", ',', ','},
    {"nada", "", "", '.', ','},
    {"espacio_duro", ",", "\u00A0", ',', '\xA0'},
    {"espacio_duro_estrecho", ",", "\u202F", ',', '\xA0'},
    {"espacio_de_cifra", ",", "\u2007", ',', '\xA0'},
    {"comilla_de_1252", ".", "\u2019", '.', '\x92'},
    {"fuera_de_1252", "\u066B", "\u066C", '.', ','},
    {"utf8_roto", "\xA0", "\xE2\x80", '.', ','},
    {"sobrelargo", "\xC0\xAE", "\xC0\xAC", '.', ','},
    {"cuatro_bytes", "\U0001F600", "\U0001F600", '.', ','},
};

TEST_F(Separadores, RespuestaDelLocale) {
    for (const CasoSeparador& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        SeparadorDecimal = 'x';
        SeparadorMiles = 'y';
        Responder(c.decimal, c.miles);
        LeerSeparadores();
        EXPECT_EQ(SeparadorDecimal, c.esperadoDecimal);
        EXPECT_EQ(SeparadorMiles, c.esperadoMiles);
    }
}

TEST_F(Separadores, ElCambioSeVeEnElSiguienteTexto) {
    Responder(",", ".");
    LeerSeparadores();
    EXPECT_EQ(FormatearResultado(1234.5), "1.234,50");
    Responder(".", ",");
    LeerSeparadores();
    EXPECT_EQ(FormatearResultado(1234.5), "1,234.50");
}

// Without a seam the C library answers for the environment; the C locale
// has no thousands separator, so it behaves like English settings.
TEST_F(Separadores, BibliotecaC) {
    const std::string localeProceso = std::setlocale(LC_ALL, nullptr);
    for (const char* nombre : {"C", "POSIX", "C.UTF-8", "no_existe.UTF-8"}) {
        SCOPED_TRACE(nombre);
        setenv("LC_ALL", nombre, 1);
        SeparadorDecimal = 'x';
        SeparadorMiles = 'y';
        LeerSeparadores();
        EXPECT_EQ(SeparadorDecimal, '.');
        EXPECT_EQ(SeparadorMiles, ',');
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeProceso);
}

// Only where the machine has the Spanish locale.
// A Spanish locale, from the system or, when it has none, compiled into a
// folder of the test's own from the C library's locale sources.
bool HayLocaleEspanol() {
    auto existe = [] {
        locale_t es = newlocale(LC_NUMERIC_MASK, "es_ES.UTF-8", static_cast<locale_t>(nullptr));
        if (es == static_cast<locale_t>(nullptr)) return false;
        freelocale(es);
        return true;
    };
    if (existe()) return true;
    const std::string carpeta = ::testing::TempDir() + "locales-brasol";
    const std::string orden =
        "mkdir -p '" + carpeta + "' && localedef -i es_ES -f UTF-8 '" + carpeta + "/es_ES.UTF-8' >/dev/null 2>&1";
    if (std::system(orden.c_str()) != 0) return false;
    setenv("LOCPATH", carpeta.c_str(), 1);
    return existe();
}

TEST_F(Separadores, BibliotecaCEspanol) {
    if (!HayLocaleEspanol()) GTEST_SKIP() << "no es_ES.UTF-8 and no locale sources to build it";
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    LeerSeparadores();
    EXPECT_EQ(SeparadorDecimal, ',');
    EXPECT_EQ(SeparadorMiles, '.');
}

}  // namespace
