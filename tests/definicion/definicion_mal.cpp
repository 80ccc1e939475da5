// A window definition with one mistake, chosen by CASO; every case but 0
// must fail to compile (see CMakeLists.txt).
#include "Definicion.h"

#ifndef CASO
#define CASO 0
#endif

namespace {

struct Ventana : TForm {
    using TForm::TForm;
    TLabel* Etiqueta = nullptr;
    TEdit* Campo = nullptr;
    void Tecla(TObject*, char&) {}
};

using F = Ventana;

#if CASO == 0
// Correct: the cases below differ from it in one mistake each.
[[maybe_unused]] const DefControl<F> kControles[] = {
    CONTROL(F, Etiqueta, nullptr, {.Caption = "Texto"}),
    CONTROL(F, Campo, nullptr, {.Caption = "1"}, {.OnKeyPress = &F::Tecla}),
    SinNombre<TImage, F>(nullptr, {.Picture = "enter.ico"}),
};
#elif CASO == 1  // a class with no factory
[[maybe_unused]] const DefControl<F> kControles[] = {SinNombre<TForm, F>(nullptr, {})};
#elif CASO == 2  // a property the class does not take
[[maybe_unused]] const DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {.Picture = "enter.ico"})};
#elif CASO == 3  // an event the class does not raise
[[maybe_unused]] const DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {}, {.OnKeyPress = &F::Tecla})};
#elif CASO == 4  // a field that does not exist
[[maybe_unused]] const DefControl<F> kControles[] = {CONTROL(F, Etiqueta2, nullptr, {})};
#endif

}  // namespace
