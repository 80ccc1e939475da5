// Windows declared as data. A definition lists every control with its
// properties and the handlers bound to its events; fields and handlers are
// named by member pointers, and each control is made by the factory of its
// field's class. A wrong name, a class with no factory, or a property or
// event that the control's class does not take fails to compile.
#pragma once

#include "BarraProgreso.h"
#include "ControlesEstandar.h"
#include "ControlesExtra.h"
#include "Formularios.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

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
    const char* Picture = nullptr;       // an embedded file: .jpg or .ico
    const char* Accesible = nullptr;     // for what has no text of its own
    bool Decorativo = false;             // hidden from assistive technology
    const char* FocusControl = nullptr;  // the control a label names
    bool Seleccionable = false;          // a label's caption can be copied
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

// What a kind of control takes beyond what every control has (place, size,
// font, colours, hint, visibility, tab order, accessible name or decorative,
// OnClick and OnMouseMove).
struct Admite {
    bool Caption = false;  // an edit takes it as its text
    bool Rotulo = false;   // FocusControl, Seleccionable
    bool Checked = false;
    bool Picture = false;
    bool Limites = false;   // Min, Max, Position
    bool Pinceles = false;  // BrushColor, PenColor, PenWidth
    bool OnKeyPress = false;
};

// The picture of an embedded .jpg or .ico file.
QImage CargarImagen(const char* recurso);
// The same picture drawn at twice the size ("formula1@2x.jpg" beside
// "formula1.jpg", "enter@2x.png" beside "enter.ico"); null when there is
// none.
QImage CargarImagenDoble(const char* recurso);

// The factories: one per kind of control, saying what the kind takes and
// setting its own properties once the common ones are set.
template <class C>
struct Fabrica;

template <>
struct Fabrica<TLabel> {
    static constexpr Admite admite{.Caption = true, .Rotulo = true};
    static void Aplicar(TLabel& c, const Propiedades& p) {
        if (p.Caption) c.SetCaption(p.Caption);
        if (p.Seleccionable) c.SetSeleccionable(true);
    }
    // Once every control of the window exists.
    static void Vincular(TLabel& c, const Propiedades& p, TForm& form) {
        if (p.FocusControl) c.SetFocusControl(form.Componente(p.FocusControl));
    }
};

template <>
struct Fabrica<TEdit> {
    static constexpr Admite admite{.Caption = true, .OnKeyPress = true};
    static void Aplicar(TEdit& c, const Propiedades& p) {
        if (p.Caption) c.SetText(p.Caption);
    }
};

template <>
struct Fabrica<TButton> {
    static constexpr Admite admite{.Caption = true};
    static void Aplicar(TButton& c, const Propiedades& p) {
        if (p.Caption) c.SetCaption(p.Caption);
    }
};

template <>
struct Fabrica<TRadioButton> {
    static constexpr Admite admite{.Caption = true, .Checked = true};
    static void Aplicar(TRadioButton& c, const Propiedades& p) {
        if (p.Caption) c.SetCaption(p.Caption);
        c.MarcarSinEventos(p.Checked);
    }
};

template <>
struct Fabrica<TGroupBox> {
    static constexpr Admite admite{.Caption = true};
    static void Aplicar(TGroupBox& c, const Propiedades& p) {
        if (p.Caption) c.SetCaption(p.Caption);
    }
};

template <>
struct Fabrica<TPanel> {
    static constexpr Admite admite{};
    static void Aplicar(TPanel&, const Propiedades&) {}
};

template <>
struct Fabrica<TShape> {
    static constexpr Admite admite{.Pinceles = true};
    static void Aplicar(TShape& c, const Propiedades& p) { c.SetPinceles(p.BrushColor, p.PenColor, p.PenWidth); }
};

template <>
struct Fabrica<TImage> {
    static constexpr Admite admite{.Picture = true};
    static void Aplicar(TImage& c, const Propiedades& p) {
        // The double is decoded the first time a screen above 100 % draws it.
        if (p.Picture) c.SetPicture(CargarImagen(p.Picture), [r = p.Picture] { return CargarImagenDoble(r); });
    }
};

template <>
struct Fabrica<TProgressBar> {
    static constexpr Admite admite{.Limites = true};
    static void Aplicar(TProgressBar& c, const Propiedades& p) {
        c.SetMin(p.Min);
        c.SetMax(p.Max);
        c.SetPosition(p.Position);
    }
};

// The properties every control has, set before its factory's own.
void AplicarComunes(TControl& c, const Propiedades& p);

// Makes a control of class C in the window, inside its container, with its
// properties, checked state included; binds nothing.
template <class C>
C* Fabricar(TForm& form, const char* nombre, const char* padre, const Propiedades& p) {
    C* c = form.Crear<C>(nombre, form.Contenedor(padre));
    AplicarComunes(*c, p);
    Fabrica<C>::Aplicar(*c, p);
    if (!p.Visible) c->SetVisible(false);
    return c;
}

template <class F>
struct DefControl {
    const char* Name;    // "" for a control that no code refers to
    const char* Parent;  // null: the window
    Propiedades Props;
    Eventos<F> Events;
    // Makes the control, stores it in its field, and returns what binds its
    // handlers later.
    std::function<void()> (*Crear)(F& form, const DefControl& d);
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
    void (F::*OnAyuda)(TObject*) = nullptr;  // F1
};

// A property or event that the control's class does not take stops the
// evaluation here, and with it the compilation of the definition.
template <class C, class F>
consteval void Comprobar(const Propiedades& p, const Eventos<F>& e) {
    constexpr Admite a = Fabrica<C>::admite;
    if (p.Caption && !a.Caption) throw "this kind of control takes no Caption";
    if (p.Checked && !a.Checked) throw "this kind of control takes no Checked";
    if (p.Picture && !a.Picture) throw "this kind of control takes no Picture";
    if ((p.Min != 0 || p.Max != 100 || p.Position != 0) && !a.Limites)
        throw "this kind of control takes no Min, Max or Position";
    if ((p.BrushColor != clWhite || p.PenColor != clBlack || p.PenWidth != 1) && !a.Pinceles)
        throw "this kind of control takes no brush or pen";
    // The class is asked first: a handler's address is compared only where it
    // is refused, which keeps the check constant under -fsanitize=undefined.
    if (!a.OnKeyPress && e.OnKeyPress) throw "this kind of control raises no OnKeyPress";
    if ((p.FocusControl || p.Seleccionable) && !a.Rotulo) throw "only a label takes FocusControl or Seleccionable";
}

template <class F, class C>
void Enlazar(F& form, C& c, const Eventos<F>& e) {
    if (e.OnClick) c.OnClick = [&form, h = e.OnClick](TObject* s) { (form.*h)(s); };
    if (e.OnMouseMove)
        c.OnMouseMove = [&form, h = e.OnMouseMove](TObject* s, TShiftState st, int x, int y) {
            (form.*h)(s, st, x, y);
        };
    if constexpr (Fabrica<C>::admite.OnKeyPress) {
        if (e.OnKeyPress) c.OnKeyPress = [&form, h = e.OnKeyPress](TObject* s, char& k) { (form.*h)(s, k); };
    }
}

template <class F, class C, C* F::*Campo>
std::function<void()> CrearControl(F& form, const DefControl<F>& d) {
    C* c = Fabricar<C>(form, d.Name, d.Parent, d.Props);
    if constexpr (Campo != nullptr) form.*Campo = c;
    return [&form, c, p = d.Props, e = d.Events] {
        if constexpr (Fabrica<C>::admite.Rotulo) Fabrica<C>::Vincular(*c, p, form);
        Enlazar(form, *c, e);
    };
}

template <auto Campo>
struct Enlace;

template <class F, class C, C* F::*Campo>
struct Enlace<Campo> {
    static consteval DefControl<F> Def(const char* nombre, const char* padre, Propiedades p, Eventos<F> e = {}) {
        Comprobar<C>(p, e);
        return {nombre, padre, p, e, &CrearControl<F, C, Campo>};
    }
};

// A named control: the field's type gives the control's class.
#define CONTROL(Form, Campo, ...) Enlace<&Form::Campo>::Def(#Campo, __VA_ARGS__)

// A control with no name and no field.
template <class C, class F>
consteval DefControl<F> SinNombre(const char* padre, Propiedades p) {
    Comprobar<C>(p, Eventos<F>{});
    return {"", padre, p, {}, &CrearControl<F, C, static_cast<C * F::*>(nullptr)>};
}

void PrepararVentana(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente, TColor color,
                     const char* icono, bool centrar);

template <class F>
void CargarDefinicion(F& form, const DefForm<F>& def) {
    PrepararVentana(form, def.Caption, def.ClientWidth, def.ClientHeight, def.Font, def.Color, def.Icon,
                    def.CentrarEnEscritorio);
    std::vector<std::function<void()>> enlaces;
    enlaces.reserve(def.Controles.size());
    for (const DefControl<F>& d : def.Controles) enlaces.push_back(d.Crear(form, d));
    // Handlers are bound only now that every property and checked state is
    // set, so that loading a window runs none of them.
    for (const auto& enlazar : enlaces) enlazar();
    if (def.OnCreate) form.OnCreate = [&form, h = def.OnCreate](TObject* s) { (form.*h)(s); };
    if (def.OnAyuda) form.OnAyuda = [&form, h = def.OnAyuda](TObject* s) { (form.*h)(s); };
}
