// The program's entry routine.
#include "Aplicacion.h"
#include "UnidadAcercaDe.h"
#include "UnidadBrasol.h"

int main(int, char* argv[]) {
    // The toolkit's own start-up; the command line goes no further.
    TApplication::Arrancar(argv[0], BRASOL_ID);
    const int codigo = EjecutarAplicacion([] {
        Application->CreateForm(FormBrasol);
        Application->CreateForm(FormAcercaDe);
    });
    TApplication::Apagar();
    return codigo;
}
