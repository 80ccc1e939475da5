// The program's entry routine.
#include "Aplicacion.h"
#include "UnidadAcercaDe.h"
#include "UnidadBrasol.h"

int main(int, char* argv[]) {
    // The toolkit's own start-up; the command line goes no further.
    TApplication::Arrancar(argv[0]);
    int codigo = 0;
    try {
        Application->Initialize();
        Application->CreateForm(FormBrasol);
        Application->CreateForm(FormAcercaDe);
        Application->Run();
    } catch (const Exception& e) {
        // A start-up that failed is reported as a failure, after the box.
        Application->ShowException(e);
        codigo = 1;
    }
    TApplication::Terminar();
    return codigo;
}
