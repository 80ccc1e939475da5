// The window tests run inside one application object, on Qt's offscreen
// platform unless the caller chose another one.
#include "Aplicacion.h"
#include "Entorno.h"

#include <gtest/gtest.h>

#include <QtGlobal>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no windows.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps the accessibility bridge from starting a bus of its own.
    qputenv("QT_ACCESSIBILITY", "0");
    qputenv("NO_AT_BRIDGE", "1");

    TApplication::Arrancar(argv[0]);
    auto anotarCaja = [](const std::string& titulo, const std::string& texto) {
        CajasDeError().push_back({titulo, texto});
    };
    Application->FijarMostrarError(anotarCaja);
    const int resultado = RUN_ALL_TESTS();
    TApplication::Apagar();
    return resultado;
}
