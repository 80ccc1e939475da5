// The window layer's base classes: a control drawn by a Qt widget, a control
// that holds others, and the registry that finds the control a widget draws.
// The kinds of control are in ControlesEstandar.h, ControlesExtra.h and
// BarraProgreso.h; windows are in Formularios.h.
#pragma once

#include "Colores.h"
#include "qt/Receptor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QObject;
class QWidget;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// What may own a window: the application object.
class TComponent : public TObject {};

class TWinControl;
class TForm;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A control receives the user's events from its widget as a Receptor.
class TControl : public TObject, public Receptor {
public:
    ~TControl() override;

    const std::string& Name() const { return nombre_; }
    TWinControl* Parent() const { return padre_; }
    TForm* Form() const;
    QWidget* Widget() const { return widget_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // The control's own flag; a control inside a hidden container keeps it.
    bool Visible() const;
    void SetVisible(bool visible);
    // Visible, and so are all its containers up to the window.
    bool Showing() const;

    std::string Hint;
    std::optional<bool> ShowHint;  // empty: the container's
    bool EfectivoShowHint() const;
    // The text of the nearest non-empty Hint, from this control outwards.
    std::string TextoHint() const;

    // What a screen reader says with the control's name when the control
    // takes the focus (Windows-1252); empty: nothing, and the control's own
    // hint, if it shows hints, is read after the name. Nothing on screen
    // changes.
    void SetContexto(const std::string& texto);

    int TabOrder = -1;
    virtual bool TabStop() const { return false; }
    bool CanFocus() const;
    bool Focused() const;
    // The focus given from code is shown as after a Tab: a button shows its
    // focus frame, an entry field selects its text so that typing replaces
    // it.
    void SetFocus();
    // The window itself for a window, null for any other control.
    virtual TForm* ComoVentana() { return nullptr; }

    // Colours stay as the definitions give them: a system colour is looked
    // up again whenever the palette changes, a fixed one is kept.
    TColor FontColor() const { return colorFuente_; }
    void SetFontColor(TColor color);
    void SetFont(const QFont& fuente, TColor color);
    void SetColor(TColor color);

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;

    // Dispatch from the user (a Qt event): guarded, so that nothing unwinds
    // through Qt.
    void UsuarioClick() override;
    bool Pulsable() const override { return static_cast<bool>(OnClick); }
    void UsuarioMouseMove(TShiftState estado, int x, int y) override;
    void AlCambiarPaleta() override { AplicarColores(); }

protected:
    TControl(const std::string& nombre, TWinControl* padre, QWidget* widget);
    // The background the control draws its text on when it sets none:
    // clDefault for the container's.
    virtual TColor FondoPropio() const { return clDefault; }

private:
    std::string nombre_;
    TWinControl* padre_;
    QWidget* widget_;  // owned by its Qt parent
    // Writes the control's own colours, resolved now, into its widget's
    // palette; every other role is left to the container's palette.
    void AplicarColores();
    // The colour under the control's text: its own, or the nearest
    // container's.
    TColor FondoDelTexto() const;

    std::unique_ptr<QObject> filtro_;
    TColor colorFuente_ = clWindowText;
    bool fuentePropia_ = false;  // else the container's font colour
    TColor color_ = clDefault;   // clDefault: the container's background
};

// Finds the control that a widget draws, walking up from inner Qt widgets.
TControl* ControlDe(const QWidget* widget);

class TWinControl : public TControl {
public:
    const std::vector<TControl*>& Controls() const { return hijos_; }
    void Agregar(TControl* hijo) { hijos_.push_back(hijo); }

protected:
    using TControl::TControl;

private:
    std::vector<TControl*> hijos_;
};

// The Qt widget of a control's container: the window's for a control with
// no container.
inline QWidget* WidgetPadre(TWinControl* padre) { return padre ? padre->Widget() : nullptr; }

// A control drawn by a widget of class W, which it reaches typed through
// Propio(); Base is TControl, or TWinControl for a container. The widget's
// class need only be complete where the control is made.
template <class W, class Base = TControl>
class ConWidget : public Base {
protected:
    ConWidget(const std::string& nombre, TWinControl* padre, W* widget)
        : Base(nombre, padre, widget), propio_(widget) {}
    W* Propio() const { return propio_; }

private:
    W* propio_;  // the same widget as Widget(), owned by its Qt parent
};
