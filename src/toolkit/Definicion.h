// Windows declared as data. A definition lists every control with its
// properties and the handlers bound to its events; fields, containers, a
// label's target, handlers and pictures are named by member pointers and
// symbols, and each control is made by the factory of its field's class.
// What a definition can get wrong fails to compile: a name the window does
// not have, a class with no factory, a property or event that the control's
// class does not take, a container that is not a group box or a panel (or
// comes after its controls), a label's target that is not an entry field,
// and a picture that is not embedded.
#pragma once

#include "BarraProgreso.h"
#include "ControlesEstandar.h"
#include "ControlesExtra.h"
#include "Formularios.h"
#include "Fuentes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

template <class>
inline constexpr bool kNunca = false;

// A field of the window F that holds a control of class C (&F::Edit1). The
// definitions name member pointers through this alias: clang-format 14 and
// 19 disagree on the spacing of a member-pointer declarator, and agree on an
// alias.
template <class F, class C>
using CampoDe = C* F::*;

// Where a control lies: in a group box or a panel of the window, named by its
// field (&F::GroupBoxE), or in the window itself (nullptr).
template <class F>
class Contenedor {
public:
    constexpr Contenedor(std::nullptr_t = nullptr) {}
    template <class C>
    constexpr Contenedor(CampoDe<F, C> campo) {
        if constexpr (std::is_same_v<C, TGroupBox>) grupo_ = campo;
        else if constexpr (std::is_same_v<C, TPanel>) panel_ = campo;
        else static_assert(kNunca<C>, "a control's container must be a TGroupBox or TPanel field, or nullptr");
    }
    constexpr bool EsVentana() const { return !grupo_ && !panel_; }
    constexpr bool operator==(const Contenedor&) const = default;
    // The container's control; the definition makes it before its controls.
    TWinControl* En(F& form) const {
        if (grupo_) return form.*grupo_;
        if (panel_) return form.*panel_;
        return &form;
    }

private:
    CampoDe<F, TGroupBox> grupo_ = nullptr;
    CampoDe<F, TPanel> panel_ = nullptr;
};

// The control a label names (&F::Edit1): an entry field of the window.
template <class F>
class Nombrado {
public:
    constexpr Nombrado(std::nullptr_t = nullptr) {}
    template <class C>
    constexpr Nombrado(CampoDe<F, C> campo) {
        if constexpr (std::is_same_v<C, TEdit>) campo_ = campo;
        else static_assert(kNunca<C>, "a label's FocusControl must be a TEdit field of the window");
    }
    constexpr explicit operator bool() const { return campo_ != nullptr; }
    TControl* En(F& form) const { return form.*campo_; }

private:
    CampoDe<F, TEdit> campo_ = nullptr;
};

namespace recursos {
struct Incrustado;
}

// An embedded picture, named by its symbol (recursos::logo_jpg); a
// definition that names one includes Recursos.h, which lists them, so that
// a new picture rebuilds the definitions and not what only uses the layer.
class Dibujo {
public:
    constexpr Dibujo() = default;
    constexpr Dibujo(const recursos::Incrustado& recurso) : recurso_(&recurso), dado_(true) {}
    // A flag rather than a comparison of the address: GCC does not take the
    // address of a symbol compared with null as a constant when it checks
    // undefined behaviour, and the definitions are checked as constants.
    constexpr explicit operator bool() const { return dado_; }
    const recursos::Incrustado& operator*() const { return *recurso_; }

private:
    const recursos::Incrustado* recurso_ = nullptr;
    bool dado_ = false;
};

// What an optional property of Propiedades is when a definition leaves it
// out: the one place where these defaults are written.
struct PorDefecto {
    bool Checked = false;
    bool Seleccionable = false;
    int Min = 0;
    int Max = 100;
    int Position = 0;
    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;
    int PenWidth = 1;
};
inline constexpr PorDefecto kPorDefecto{};

// A property that a class does not take is refused when it is given, even
// with its default value: those whose default is a valid value are optional,
// their defaults in kPorDefecto.
template <class F>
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
    std::optional<bool> Checked = std::nullopt;
    int TabOrder = -1;
    Dibujo Picture = {};
    const char* Accesible = nullptr;                   // for what has no text of its own
    bool Decorativo = false;                           // hidden from assistive technology
    Nombrado<F> FocusControl = nullptr;                // the control a label names
    std::optional<bool> Seleccionable = std::nullopt;  // a label's caption can be copied
    std::optional<int> Min = std::nullopt;
    std::optional<int> Max = std::nullopt;
    std::optional<int> Position = std::nullopt;
    std::optional<TColor> BrushColor = std::nullopt;
    std::optional<TColor> PenColor = std::nullopt;
    std::optional<int> PenWidth = std::nullopt;
};

template <class F>
struct Eventos {
    void (F::*OnClick)(TObject*) = nullptr;
    void (F::*OnKeyPress)(TObject*, char&) = nullptr;
    void (F::*OnMouseMove)(TObject*, TShiftState, int, int) = nullptr;
};

// What a kind of control takes beyond what every control has (place, size,
// font, colours, hint, visibility, tab order, accessible name or decorative,
// OnMouseMove).
struct Admite {
    bool Caption = false;  // an edit takes it as its text
    bool Rotulo = false;   // FocusControl, Seleccionable
    bool Checked = false;
    bool Picture = false;
    bool Limites = false;   // Min, Max, Position
    bool Pinceles = false;  // BrushColor, PenColor, PenWidth
    bool OnClick = false;   // only where the user's click reaches OnClick
    bool OnKeyPress = false;
};

// The factories: one per kind of control, saying what the kind takes and
// setting its own properties once the common ones are set.
template <class C>
struct Fabrica {
    static_assert(kNunca<C>, "this class of control has no Fabrica<C>, so a definition cannot make it");
};

template <>
struct Fabrica<TLabel> {
    static constexpr Admite admite{.Caption = true, .Rotulo = true};
    template <class P>
    static void Aplicar(TLabel& c, const P& p) {
        if (p.Caption) c.SetCaption(p.Caption);
        if (p.Seleccionable.value_or(kPorDefecto.Seleccionable)) c.SetSeleccionable(true);
    }
};

template <>
struct Fabrica<TEdit> {
    static constexpr Admite admite{.Caption = true, .OnKeyPress = true};
    template <class P>
    static void Aplicar(TEdit& c, const P& p) {
        if (p.Caption) c.SetText(p.Caption);
    }
};

template <>
struct Fabrica<TButton> {
    static constexpr Admite admite{.Caption = true, .OnClick = true};
    template <class P>
    static void Aplicar(TButton& c, const P& p) {
        if (p.Caption) c.SetCaption(p.Caption);
    }
};

template <>
struct Fabrica<TRadioButton> {
    static constexpr Admite admite{.Caption = true, .Checked = true, .OnClick = true};
    template <class P>
    static void Aplicar(TRadioButton& c, const P& p) {
        if (p.Caption) c.SetCaption(p.Caption);
        c.MarcarSinEventos(p.Checked.value_or(kPorDefecto.Checked));
    }
};

template <>
struct Fabrica<TGroupBox> {
    static constexpr Admite admite{.Caption = true};
    template <class P>
    static void Aplicar(TGroupBox& c, const P& p) {
        if (p.Caption) c.SetCaption(p.Caption);
    }
};

template <>
struct Fabrica<TPanel> {
    static constexpr Admite admite{};
    template <class P>
    static void Aplicar(TPanel&, const P&) {}
};

template <>
struct Fabrica<TShape> {
    static constexpr Admite admite{.Pinceles = true};
    template <class P>
    static void Aplicar(TShape& c, const P& p) {
        c.SetPinceles(p.BrushColor.value_or(kPorDefecto.BrushColor), p.PenColor.value_or(kPorDefecto.PenColor),
                      p.PenWidth.value_or(kPorDefecto.PenWidth));
    }
};

template <>
struct Fabrica<TImage> {
    static constexpr Admite admite{.Picture = true, .OnClick = true};
    template <class P>
    static void Aplicar(TImage& c, const P& p) {
        if (p.Picture) DarImagen(c, *p.Picture);
    }
};

template <>
struct Fabrica<TProgressBar> {
    static constexpr Admite admite{.Limites = true};
    template <class P>
    static void Aplicar(TProgressBar& c, const P& p) {
        c.SetMin(p.Min.value_or(kPorDefecto.Min));
        c.SetMax(p.Max.value_or(kPorDefecto.Max));
        c.SetPosition(p.Position.value_or(kPorDefecto.Position));
    }
};

// The properties every control has, set before its factory's own.
struct Comunes {
    int Left;
    int Top;
    int Width;
    int Height;
    const TFontDef* Font;
    TColor FontColor;
    TColor Color;
    const char* Hint;
    std::optional<bool> ShowHint;
    const char* Accesible;
    bool Decorativo;
    int TabOrder;
};
void AplicarComunes(TControl& c, const Comunes& p);
// The picture a control shows, decoded when first drawn, its double when a
// scaled screen first draws it: a picture that is never shown is never
// decoded.
void DarImagen(TImage& c, const recursos::Incrustado& recurso);

template <class F>
struct DefControl {
    const char* Name;  // "" for a control that no code refers to
    Contenedor<F> Parent;
    Propiedades<F> Props;
    Eventos<F> Events;
    // The control's own field when it is a container; else the window.
    Contenedor<F> Propio;
    // Makes the control, stores it in its field, and returns what binds its
    // handlers later.
    std::function<void()> (*Crear)(F& form, const DefControl& d);
};

// The classic dialog font: the usual font of a window, and through it of the
// controls that name no other.
inline constexpr TFontDef kFuenteDeVentana{"MS Sans Serif", -11, 0, clWindowText};

template <class F>
struct DefForm {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
    const TFontDef* Font;
    TColor Color;
    Dibujo Icon;
    bool CentrarEnEscritorio;
    void (F::*OnCreate)(TObject*);
    std::span<const DefControl<F>> Controles;
    void (F::*OnAyuda)(TObject*) = nullptr;  // F1
};

// A property or event that the control's class does not take stops the
// evaluation here, and with it the compilation of the definition.
template <class C, class F>
consteval void Comprobar(const Propiedades<F>& p, const Eventos<F>& e) {
    constexpr Admite a = Fabrica<C>::admite;
    if (p.Caption && !a.Caption) throw "this kind of control takes no Caption";
    if (p.Checked && !a.Checked) throw "this kind of control takes no Checked";
    if (p.Picture && !a.Picture) throw "this kind of control takes no Picture";
    if ((p.Min || p.Max || p.Position) && !a.Limites) throw "this kind of control takes no Min, Max or Position";
    if ((p.BrushColor || p.PenColor || p.PenWidth) && !a.Pinceles) throw "this kind of control takes no brush or pen";
    if ((p.FocusControl || p.Seleccionable) && !a.Rotulo) throw "only a label takes FocusControl or Seleccionable";
    // The class is asked first: a handler's address is compared only where it
    // is refused, which keeps the check constant under -fsanitize=undefined.
    if (!a.OnClick && e.OnClick) throw "this kind of control raises no OnClick";
    if (!a.OnKeyPress && e.OnKeyPress) throw "this kind of control raises no OnKeyPress";
}

// The seams of TForm that loading a window uses, and no other code.
struct CargadorDeVentana {
    template <class C>
    static C* Crear(TForm& form, const char* nombre, TWinControl* padre) {
        return form.Crear<C>(nombre, padre);
    }
    static void Preparar(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente, TColor color,
                         const Dibujo& icono, bool centrar);
};

// Makes a control of class C in the window, inside its container, with its
// properties, checked state included; binds nothing.
template <class C, class F>
C* Fabricar(F& form, const char* nombre, const Contenedor<F>& padre, const Propiedades<F>& p) {
    C* c = CargadorDeVentana::Crear<C>(form, nombre, padre.En(form));
    AplicarComunes(*c, {.Left = p.Left,
                        .Top = p.Top,
                        .Width = p.Width,
                        .Height = p.Height,
                        .Font = p.Font,
                        .FontColor = p.FontColor,
                        .Color = p.Color,
                        .Hint = p.Hint,
                        .ShowHint = p.ShowHint,
                        .Accesible = p.Accesible,
                        .Decorativo = p.Decorativo,
                        .TabOrder = p.TabOrder});
    Fabrica<C>::Aplicar(*c, p);
    if (!p.Visible) c->SetVisible(false);
    return c;
}

template <class F, class C>
void Enlazar(F& form, C& c, const Propiedades<F>& p, const Eventos<F>& e) {
    if constexpr (Fabrica<C>::admite.Rotulo) {
        if (p.FocusControl) c.SetFocusControl(p.FocusControl.En(form));
    }
    if constexpr (Fabrica<C>::admite.OnClick) {
        if (e.OnClick) c.OnClick = [&form, h = e.OnClick](TObject* s) { (form.*h)(s); };
    }
    if (e.OnMouseMove)
        c.OnMouseMove = [&form, h = e.OnMouseMove](TObject* s, TShiftState st, int x, int y) {
            (form.*h)(s, st, x, y);
        };
    if constexpr (Fabrica<C>::admite.OnKeyPress) {
        if (e.OnKeyPress) c.OnKeyPress = [&form, h = e.OnKeyPress](TObject* s, char& k) { (form.*h)(s, k); };
    }
}

template <class F, class C, CampoDe<F, C> Campo>
std::function<void()> CrearControl(F& form, const DefControl<F>& d) {
    C* c = Fabricar<C>(form, d.Name, d.Parent, d.Props);
    if constexpr (Campo != nullptr) form.*Campo = c;
    // Labels are given their target once every control of the window exists.
    return [&form, c, p = d.Props, e = d.Events] { Enlazar(form, *c, p, e); };
}

template <class F, class C, CampoDe<F, C> Campo>
consteval Contenedor<F> ComoContenedor() {
    if constexpr (Campo != nullptr && (std::is_same_v<C, TGroupBox> || std::is_same_v<C, TPanel>)) return Campo;
    else return nullptr;
}

template <auto Campo>
struct Enlace;

template <class F, class C, CampoDe<F, C> Campo>
struct Enlace<Campo> {
    static consteval DefControl<F> Def(const char* nombre, Contenedor<F> padre, Propiedades<F> p, Eventos<F> e = {}) {
        Comprobar<C>(p, e);
        return {nombre, padre, p, e, ComoContenedor<F, C, Campo>(), &CrearControl<F, C, Campo>};
    }
};

// A named control: the field's type gives the control's class.
#define CONTROL(Form, Campo, ...) Enlace<&Form::Campo>::Def(#Campo, __VA_ARGS__)

// A control with no name and no field.
template <class C, class F>
consteval DefControl<F> SinNombre(Contenedor<F> padre, Propiedades<F> p, Eventos<F> e = {}) {
    Comprobar<C>(p, e);
    return {"", padre, p, e, nullptr, &CrearControl<F, C, static_cast<CampoDe<F, C>>(nullptr)>};
}

// The whole list, checked in a static_assert beside it: every container is
// made before the controls it holds, so that they find it.
template <class F, std::size_t N>
consteval bool ContenedoresAntes(const DefControl<F> (&controles)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (controles[i].Parent.EsVentana()) continue;
        bool antes = false;
        for (std::size_t j = 0; j < i && !antes; ++j) antes = controles[j].Propio == controles[i].Parent;
        if (!antes) throw "a control's container must come before it in the definition";
    }
    return true;
}

template <class F>
void CargarDefinicion(F& form, const DefForm<F>& def) {
    CargadorDeVentana::Preparar(form, def.Caption, def.ClientWidth, def.ClientHeight, def.Font, def.Color, def.Icon,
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
