// The check that start-up makes once the font thread has been joined: what
// counts as a change of the environment, in one table.
#include "Arranque.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

TEST(EntornoAlArrancar, QueCuentaComoCambio) {
    struct Caso {
        const char* que;
        V despues;
        V cambios;
    };
    const V antes = {"HOME=/home", "LANG=es_ES.UTF-8", "EMPTY=", "DESKTOP_STARTUP_ID=brasol_TIME1",
                     "XDG_ACTIVATION_TOKEN=abc"};
    const Caso casos[] = {
        {"nothing", antes, {}},
        {"the same in another order",
         {"XDG_ACTIVATION_TOKEN=abc", "EMPTY=", "LANG=es_ES.UTF-8", "HOME=/home", "DESKTOP_STARTUP_ID=brasol_TIME1"},
         {}},
        {"both start-up tokens taken out", {"HOME=/home", "LANG=es_ES.UTF-8", "EMPTY="}, {}},
        {"a variable added", {"HOME=/home", "LANG=es_ES.UTF-8", "EMPTY=", "GDK_BACKEND=x11"}, {"GDK_BACKEND added"}},
        {"a value changed", {"HOME=/home", "LANG=C.UTF-8", "EMPTY="}, {"LANG changed"}},
        {"an empty value set", {"HOME=/home", "LANG=es_ES.UTF-8", "EMPTY=1"}, {"EMPTY changed"}},
        {"a variable taken out", {"LANG=es_ES.UTF-8", "EMPTY="}, {"HOME removed"}},
        {"a start-up token changed, not taken out",
         {"HOME=/home", "LANG=es_ES.UTF-8", "EMPTY=", "DESKTOP_STARTUP_ID=otro"},
         {"DESKTOP_STARTUP_ID changed"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        EXPECT_EQ(CambiosDelEntorno(antes, caso.despues), caso.cambios);
    }
    EXPECT_EQ(CambiosDelEntorno({"HOME=/home"}, {"HOME=/home", "DESKTOP_STARTUP_ID=x"}), V{"DESKTOP_STARTUP_ID added"});
}

// The process's own environment, as the check copies it.
TEST(EntornoAlArrancar, CopiaDelProceso) {
    const V copia = CopiaDelEntorno();
    EXPECT_EQ(CambiosDelEntorno(copia, CopiaDelEntorno()), V{});
    ASSERT_EQ(setenv("BRASOL_PRUEBA_ENTORNO", "1", 1), 0);
    EXPECT_EQ(CambiosDelEntorno(copia, CopiaDelEntorno()), V{"BRASOL_PRUEBA_ENTORNO added"});
    unsetenv("BRASOL_PRUEBA_ENTORNO");
}

}  // namespace
