// The application object: Qt configured for the layer once Arranque has
// started it, the windows, the event loop and the error box that the guard
// (Guarda.h) sends exceptions to.
#pragma once

#include "Excepciones.h"
#include "Formularios.h"
#include "Guarda.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

class QApplication;

class TApplication : public TComponent {
public:
    // The toolkit's start-up, before the program's entry routine: the
    // application object, the fonts and the regional separators. Qt never
    // sees the program's arguments. `idEscritorio` is the program's desktop
    // id (the name of its .desktop file), if it has one.
    static void Arrancar(const char* argv0, const char* idEscritorio = nullptr);
    // Destroys the windows, the last created first, then the application.
    static void Apagar();

    void Initialize() {}

    // Creates a window the way the program's globals expect: the reference
    // is set before construction and reset to null if construction fails.
    // The first window created is the main window.
    template <class T>
    void CreateForm(T*& referencia);

    // Shows the main window and runs the event loop until it is closed.
    void Run();
    // Ends the event loop once the running handler has returned.
    void Terminate();

    TForm* MainForm() const { return principal_; }
    const std::string& Title() const { return titulo_; }

    // The error box: message with its full stop, the title as caption, one
    // OK button and the stop icon; the other windows take no input meanwhile.
    void ShowException(const Exception& e);
    // The hook the error box goes through, so tests can see it without a
    // modal loop. An empty function restores the real box.
    using TMostrarError = std::function<void(const std::string& titulo, const std::string& texto)>;
    void FijarMostrarError(TMostrarError f) { mostrarError_ = std::move(f); }

    // The application title made from an executable's path: the file name
    // up to its first '.', its first character kept and the rest lower case.
    static std::string TituloDeEjecutable(const std::string& ruta);
    // The message as the error box shows it.
    static std::string TextoError(const std::string& mensaje);

    int HintPause = 500;
    int HintHidePause = 2500;

    ~TApplication() override;

private:
    TApplication(const char* argv0, const char* idEscritorio);
    void Registrar(TForm* form);

    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<TForm>> ventanas_;
    TForm* principal_ = nullptr;
    std::string titulo_;
    TMostrarError mostrarError_;
};

extern TApplication* Application;

// The body of a program's entry routine: initialises the application, lets
// `crearVentanas` create the windows (the first is the main window) and runs
// the event loop. An Exception that escapes is shown in the error box and
// the result is 1, so that a start-up that failed is not reported as
// success; otherwise 0.
int EjecutarAplicacion(const std::function<void()>& crearVentanas);

template <class T>
void TApplication::CreateForm(T*& referencia) {
    void* memoria = ::operator new(sizeof(T));
    referencia = static_cast<T*>(memoria);
    T* ventana = nullptr;
    try {
        ventana = ::new (memoria) T(this);
    } catch (...) {
        referencia = nullptr;
        ::operator delete(memoria);
        throw;
    }
    Registrar(ventana);
    ventana->DoCreate();
}
