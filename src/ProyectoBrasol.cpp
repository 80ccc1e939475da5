// The program's entry routine.
#include "Aplicacion.h"
#include "UnidadAcercaDe.h"
#include "UnidadBrasol.h"

#include <cstdio>
#include <exception>

int main(int, char* argv[]) {
    // The toolkit's own start-up; the command line goes no further. Should
    // it fail, there is no window to say so in.
    try {
        TApplication::Arrancar(argv[0], BRASOL_ID);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: could not start: %s\n", argv[0], e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "%s: could not start\n", argv[0]);
        return 1;
    }
    const int codigo = EjecutarAplicacion([] {
        Application->CreateForm(FormBrasol);
        Application->CreateForm(FormAcercaDe);
    });
    TApplication::Apagar();
    return codigo;
}
