// The window tests run inside one application object, on Qt's offscreen
// platform unless the caller chose another one.
#include "Aplicacion.h"
#include "CaraDeMapa.h"
#include "Entorno.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <string_view>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // --sin-cara-de-mapa: the windows as on a system without the bitmap
    // face, in the face that stands in for it.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--sin-cara-de-mapa") EsconderCaraDeMapa();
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
