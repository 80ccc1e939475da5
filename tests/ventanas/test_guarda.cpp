// The guard every event handler runs in: what each kind of exception thrown
// by program code becomes, in one table.
#include "Entorno.h"
#include "Excepciones.h"
#include "Guarda.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Guarda = ConCajasDeError;

TEST_F(Guarda, CadaExcepcionAcabaDondeDebe) {
    struct Caso {
        const char* que;
        std::function<void()> accion;
        std::optional<std::string> caja;  // the error box's text, if one shows
    };
    const Caso casos[] = {
        {"nothing thrown", [] {}, std::nullopt},
        {"EAbort, silent", [] { throw EAbort(); }, std::nullopt},
        {"an Exception", [] { throw Exception("Texto propio"); }, "Texto propio."},
        {"a subclass", [] { throw EOverflow(); }, "Floating point overflow."},
        {"a std::exception", [] { throw std::runtime_error("de la biblioteca"); }, "de la biblioteca."},
        {"anything else", [] { throw 42; }, "Unknown error."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        Proteger(caso.accion);  // noexcept: nothing may get through
        const auto cajas = TomarCajas();
        if (!caso.caja) {
            EXPECT_TRUE(cajas.empty());
        } else {
            ASSERT_EQ(cajas.size(), 1u);
            EXPECT_EQ(cajas[0].texto, *caso.caja);
        }
    }
}

}  // namespace
