// Windows declared as data. A definition lists every control with its
// properties and the handlers bound to its events; fields and handlers are
// named by member pointers, so a wrong name fails to compile.
#pragma once

#include "BarraProgreso.h"
#include "ControlesEstandar.h"
#include "ControlesExtra.h"
#include "Formularios.h"

#include <optional>
#include <span>
#include <string>

struct Propiedades {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    const char* Caption = nullptr;   // Windows-1252
    const TFontDef* Font = nullptr;  // null: the container's font
    TColor FontColor = clDefault;    // clDefault: the font's own colour
    TColor Color = clDefault;        // background; clDefault: the container's
    const char* Hint = nullptr;
    std::optional<bool> ShowHint = std::nullopt;  // empty: the container's
    bool Visible = true;
    bool Checked = false;
    int TabOrder = -1;
    const char* Picture = nullptr;    // an embedded file: .jpg or .ico
    const char* Accesible = nullptr;  // for what has no text of its own
    int Min = 0;
    int Max = 100;
    int Position = 0;
    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;
    int PenWidth = 1;
};

template <class F>
struct Eventos {
    void (F::*OnClick)(TObject*) = nullptr;
    void (F::*OnKeyPress)(TObject*, char&) = nullptr;
    void (F::*OnMouseMove)(TObject*, TShiftState, int, int) = nullptr;
};

template <class F>
struct DefControl {
    ClaseControl Clase;
    const char* Name;    // "" for a control that no code refers to
    const char* Parent;  // null: the window
    Propiedades Props;
    Eventos<F> Events;
    void (*Asignar)(F&, TControl*);  // stores the control in its field
};

template <class F>
struct DefForm {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
    const TFontDef* Font;
    TColor Color;
    const char* Icon;
    bool CentrarEnEscritorio;
    void (F::*OnCreate)(TObject*);
    std::span<const DefControl<F>> Controles;
};

template <class C>
inline constexpr ClaseControl ClaseDe = ClaseControl::Label;
template <>
inline constexpr ClaseControl ClaseDe<TEdit> = ClaseControl::Edit;
template <>
inline constexpr ClaseControl ClaseDe<TButton> = ClaseControl::Button;
template <>
inline constexpr ClaseControl ClaseDe<TRadioButton> = ClaseControl::RadioButton;
template <>
inline constexpr ClaseControl ClaseDe<TGroupBox> = ClaseControl::GroupBox;
template <>
inline constexpr ClaseControl ClaseDe<TShape> = ClaseControl::Shape;
template <>
inline constexpr ClaseControl ClaseDe<TImage> = ClaseControl::Image;
template <>
inline constexpr ClaseControl ClaseDe<TPanel> = ClaseControl::Panel;
template <>
inline constexpr ClaseControl ClaseDe<TProgressBar> = ClaseControl::ProgressBar;

template <auto Campo>
struct Enlace;

template <class F, class C, C* F::*Campo>
struct Enlace<Campo> {
    static void Asignar(F& form, TControl* c) { form.*Campo = static_cast<C*>(c); }
    static constexpr DefControl<F> Def(const char* nombre, const char* padre, Propiedades p, Eventos<F> e = {}) {
        return {ClaseDe<C>, nombre, padre, p, e, &Asignar};
    }
};

// A named control: the field's type gives the control's class.
#define CONTROL(Form, Campo, ...) Enlace<&Form::Campo>::Def(#Campo, __VA_ARGS__)

// A control with no name and no field.
template <class C, class F>
constexpr DefControl<F> SinNombre(const char* padre, Propiedades p) {
    return {ClaseDe<C>, "", padre, p, {}, nullptr};
}

// The non-template part of loading: creates one control with its
// properties, checked state included, and binds nothing.
TControl* CrearDesdeDefinicion(TForm& form, ClaseControl clase, const char* nombre, const char* padre,
                               const Propiedades& p);
void PrepararVentana(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente, TColor color,
                     const char* icono, bool centrar);

template <class F>
void CargarDefinicion(F& form, const DefForm<F>& def) {
    PrepararVentana(form, def.Caption, def.ClientWidth, def.ClientHeight, def.Font, def.Color, def.Icon,
                    def.CentrarEnEscritorio);
    std::vector<TControl*> creados;
    creados.reserve(def.Controles.size());
    for (const DefControl<F>& d : def.Controles) {
        TControl* c = CrearDesdeDefinicion(form, d.Clase, d.Name, d.Parent, d.Props);
        if (d.Asignar) d.Asignar(form, c);
        creados.push_back(c);
    }
    // Handlers are bound only now that every property and checked state is
    // set, so that loading a window runs none of them.
    for (std::size_t i = 0; i < creados.size(); ++i) {
        const Eventos<F>& e = def.Controles[i].Events;
        TControl* c = creados[i];
        if (e.OnClick) c->OnClick = [&form, h = e.OnClick](TObject* s) { (form.*h)(s); };
        if (e.OnMouseMove)
            c->OnMouseMove = [&form, h = e.OnMouseMove](TObject* s, TShiftState st, int x, int y) {
                (form.*h)(s, st, x, y);
            };
        if (e.OnKeyPress)
            static_cast<TEdit*>(c)->OnKeyPress = [&form, h = e.OnKeyPress](TObject* s, char& k) { (form.*h)(s, k); };
    }
    if (def.OnCreate) form.OnCreate = [&form, h = def.OnCreate](TObject* s) { (form.*h)(s); };
}
