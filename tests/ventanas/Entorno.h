// What every window test shares: the error boxes caught through the
// application's hook, a fresh main window and about box per test, and ways
// to type and click the way a person would.
#pragma once

#include "Aplicacion.h"
#include "UnidadAcercaDe.h"
#include "UnidadBrasol.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>

#include <string>
#include <vector>

class QWidget;

struct CajaError {
    std::string titulo;
    std::string texto;
};

// Every error box of the run lands here instead of a modal box (main()
// installs the hook once, so a stray error can never block a test).
std::vector<CajaError>& CajasDeError();

// The control drawn alone on a transparent ground, on a screen of that
// ratio, and the box of what it drew there in device pixels: its own
// background, if it fills one, does not count.
QImage Pintar(const TControl* c, double ratio);
QRect Tinta(const TControl* c, double ratio);

// A hint fades out on a timer; this hides it at once, so that the next
// one, or the next test, starts from none.
void QuitarHints();

// Fails the test for any error box that the test did not take.
class ConCajasDeError : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The boxes shown since the last call; they count as expected.
    std::vector<CajaError> TomarCajas();
};

class VentanaPrincipal : public ConCajasDeError {
protected:
    void SetUp() override;
    void TearDown() override;

    TFormBrasol* F() const { return FormBrasol; }
    TControl* Control(const std::string& nombre) const;

    // Shows the main window and makes it the active one, as the event loop
    // does at start; the focus then works as it does on a desktop.
    void Activar();
    // The control that holds the keyboard focus, or null.
    TControl* ConFoco() const;
    std::string NombreConFoco() const;

    // Keys go to the widget with the keyboard focus.
    void Teclear(const std::string& texto);
    void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier);
    void Intro() { Tecla(Qt::Key_Return); }
    void Confirmar(const std::string& texto) {
        Teclear(texto);
        Intro();
    }
    // Selects the whole field and types over it, then Enter.
    void Reescribir(const std::string& texto);

    // A click of the left button in the middle of the control.
    void Clic(TControl* c);
    void Clic(const std::string& nombre) { Clic(Control(nombre)); }
    // Moves the pointer there through the platform, as a real move does.
    void MoverRaton(TControl* c, QPoint local);

    // What the user sees in a label.
    static std::string Visto(const TLabel* l);
    static void Separadores(char decimal, char miles);

private:
    QTimer vigilante_;
};
