// A window definition with one mistake, chosen by CASO; every case but 0
// must fail to compile (see CMakeLists.txt).
#include "Definicion.h"
#include "Recursos.h"

#ifndef CASO
#define CASO 0
#endif

namespace {

struct Ventana : TForm {
    using TForm::TForm;
    TLabel* Etiqueta = nullptr;
    TEdit* Campo = nullptr;
    TGroupBox* Grupo = nullptr;
    TRadioButton* Opcion = nullptr;
    void Tecla(TObject*, char&) {}
    void Clic(TObject*) {}
};

using F = Ventana;

#if CASO == 0
// Correct: the cases below differ from it in one mistake each.
constexpr DefControl<F> kControles[] = {
    CONTROL(F, Etiqueta, nullptr, {.Caption = "Texto", .FocusControl = &F::Campo}),
    CONTROL(F, Campo, nullptr, {.Caption = "1"}, {.OnKeyPress = &F::Tecla}),
    CONTROL(F, Grupo, nullptr, {.Caption = "Grupo"}),
    CONTROL(F, Opcion, &F::Grupo, {.Caption = "Opcion", .Checked = true}, {.OnClick = &F::Clic}),
    SinNombre<TImage, F>(nullptr, {.Picture = recursos::enter_ico}, {.OnClick = &F::Clic}),
};
static_assert(ContenedoresAntes(kControles));
#elif CASO == 1   // a class with no factory
constexpr DefControl<F> kControles[] = {SinNombre<TForm, F>(nullptr, {})};
#elif CASO == 2   // a property the class does not take
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {.Picture = recursos::enter_ico})};
#elif CASO == 3   // an event the class does not raise
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {}, {.OnKeyPress = &F::Tecla})};
#elif CASO == 4   // a field that does not exist
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta2, nullptr, {})};
#elif CASO == 5   // a container the window does not have
constexpr DefControl<F> kControles[] = {CONTROL(F, Opcion, &F::GrupoZ, {})};
#elif CASO == 6   // a container that holds no controls
constexpr DefControl<F> kControles[] = {CONTROL(F, Opcion, &F::Etiqueta, {})};
#elif CASO == 7   // a label naming a control the window does not have
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {.FocusControl = &F::Campo9})};
#elif CASO == 8   // a label naming a control that takes no focus
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {.FocusControl = &F::Etiqueta})};
#elif CASO == 9   // a picture that is not embedded
constexpr DefControl<F> kControles[] = {SinNombre<TImage, F>(nullptr, {.Picture = recursos::informacionz_ico})};
#elif CASO == 10  // a click on a label, which never raises it
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {}, {.OnClick = &F::Clic})};
#elif CASO == 11  // a default value given to a class that does not take the property
constexpr DefControl<F> kControles[] = {CONTROL(F, Etiqueta, nullptr, {.Checked = false})};
#elif CASO == 12  // a container after the controls it holds
constexpr DefControl<F> kControles[] = {
    CONTROL(F, Opcion, &F::Grupo, {}),
    CONTROL(F, Grupo, nullptr, {}),
};
static_assert(ContenedoresAntes(kControles));
#endif

}  // namespace
