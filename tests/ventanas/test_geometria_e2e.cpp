// The end-to-end tests take every position from tests/e2e/geometria.txt;
// here each of its rows is checked against the windows as they are built, so
// that the file cannot drift from the window definitions.
#include "Entorno.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Fila {
    std::string ventana, control, contenedor;
    int izquierda, arriba, ancho, alto;
};

std::vector<Fila> LeerGeometria() {
    std::ifstream archivo(BRASOL_GEOMETRIA_E2E);
    std::vector<Fila> filas;
    for (std::string linea; std::getline(archivo, linea);) {
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream campos(linea);
        Fila f;
        if (campos >> f.ventana >> f.control >> f.contenedor >> f.izquierda >> f.arriba >> f.ancho >> f.alto)
            filas.push_back(f);
        else ADD_FAILURE() << "unreadable row: " << linea;
    }
    return filas;
}

using GeometriaE2E = VentanaPrincipal;

TEST_F(GeometriaE2E, CadaFilaEsLaDeLaVentana) {
    const std::vector<Fila> filas = LeerGeometria();
    ASSERT_FALSE(filas.empty()) << "no rows in " << BRASOL_GEOMETRIA_E2E;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.ventana + " " + f.control);
        TForm* ventana = nullptr;
        if (f.ventana == "Brasol") ventana = FormBrasol;
        else if (f.ventana == "AcercaDe") ventana = FormAcercaDe;
        ASSERT_NE(ventana, nullptr) << "unknown window";
        if (f.control == "Cliente") {
            EXPECT_EQ(ventana->Width(), f.ancho);
            EXPECT_EQ(ventana->Height(), f.alto);
            continue;
        }
        TControl* c = ventana->FindComponent(f.control);
        ASSERT_NE(c, nullptr) << "no such control";
        EXPECT_EQ(c->Parent() == ventana ? "-" : c->Parent()->Name(), f.contenedor);
        EXPECT_EQ(c->Left(), f.izquierda);
        EXPECT_EQ(c->Top(), f.arriba);
        // A label's size follows its text.
        if (dynamic_cast<TLabel*>(c)) continue;
        EXPECT_EQ(c->Width(), f.ancho);
        EXPECT_EQ(c->Height(), f.alto);
    }
}

}  // namespace
