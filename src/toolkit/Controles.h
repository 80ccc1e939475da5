// The window layer's controls: a small set of classes with the behaviour the
// program's windows rely on, each drawn by a Qt widget.
#pragma once

#include "Graficos.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QEventLoop;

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

enum class ClaseControl { Label, Edit, Button, RadioButton, GroupBox, Shape, Image, Panel, ProgressBar };

enum TShiftBit : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class TControl : public TObject {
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

    int TabOrder = -1;
    virtual bool TabStop() const { return false; }
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    TColor FontColor() const { return colorFuente_; }
    void SetFontColor(TColor color);
    void SetFont(const QFont& fuente, TColor color);
    void SetColor(TColor color);

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;

    // Dispatch from the user (a Qt event): guarded, so that nothing unwinds
    // through Qt.
    void UsuarioClick();
    void UsuarioMouseMove(TShiftState estado, int x, int y);

protected:
    TControl(const std::string& nombre, TWinControl* padre, QWidget* widget);

private:
    std::string nombre_;
    TWinControl* padre_;
    QWidget* widget_;  // owned by its Qt parent
    TColor colorFuente_ = clWindowText;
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

class TLabel : public TControl {
public:
    TLabel(const std::string& nombre, TWinControl* padre);
    const std::string& Caption() const { return texto_; }
    // The label grows or shrinks to its caption from a fixed left edge.
    void SetCaption(const std::string& texto);

private:
    void Ajustar();
    std::string texto_;
};

class TEdit : public TControl {
public:
    TEdit(const std::string& nombre, TWinControl* padre);
    std::string Text() const;
    void SetText(const std::string& texto);  // raises no key event
    bool TabStop() const override { return true; }

    TKeyPressEvent OnKeyPress;
    // The character typed, before the field's own processing; false when the
    // handler swallowed it by setting it to 0.
    bool UsuarioKeyPress(char& key);
};

class TButton : public TControl {
public:
    TButton(const std::string& nombre, TWinControl* padre);
    const std::string& Caption() const { return texto_; }
    void SetCaption(const std::string& texto);
    // The letter after '&', upper case; 0 when there is none.
    char Acelerador() const;
    bool TabStop() const override { return true; }
    void Click() { UsuarioClick(); }

private:
    std::string texto_;
};

class TRadioButton : public TControl {
public:
    TRadioButton(const std::string& nombre, TWinControl* padre);
    const std::string& Caption() const { return texto_; }
    void SetCaption(const std::string& texto);

    bool Checked() const { return marcado_; }
    // From false to true: unchecks the other radio buttons of the same
    // parent without their handlers, takes the group's tab stop, then runs
    // OnClick before returning. Setting the current value does nothing.
    void SetChecked(bool marcado);
    // Sets the state without any handler: used while a window is loaded.
    void MarcarSinEventos(bool marcado);
    bool TabStop() const override { return marcado_; }

    // A click by the user: checks an unchecked button, guarded.
    void UsuarioMarca();
    // Arrow keys move to the next button of the group and check it.
    void UsuarioFlecha(bool siguiente);

private:
    void AplicarEstado();
    std::string texto_;
    bool marcado_ = false;
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(const std::string& nombre, TWinControl* padre);
    void SetCaption(const std::string& texto);
};

class TPanel : public TWinControl {
public:
    TPanel(const std::string& nombre, TWinControl* padre);
};

class TShape : public TControl {
public:
    TShape(const std::string& nombre, TWinControl* padre);
    void SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz);
};

class TImage : public TControl {
public:
    TImage(const std::string& nombre, TWinControl* padre);
    // Drawn at its own size from the top-left corner, clipped, never scaled.
    void SetPicture(const QImage& imagen);
    const QImage& Picture() const;
};

class TProgressBar : public TControl {
public:
    TProgressBar(const std::string& nombre, TWinControl* padre);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int valor);
    void SetMax(int valor);
    void SetPosition(int valor);
};

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    const std::string& Caption() const { return titulo_; }
    void SetCaption(const std::string& titulo);

    void Show();
    void Hide();
    // Closing hides the window; closing the main window ends the program
    // once the running handler has returned to the event loop.
    void Close();
    // Runs a nested event loop until the window is closed; meanwhile the
    // other windows take no input.
    int ShowModal();

    TNotifyEvent OnCreate;
    void DoCreate();

    // Keyboard focus: the controls that Tab visits, in order.
    std::vector<TControl*> CadenaTabulacion() const;
    void MoverFoco(bool siguiente);
    TControl* ActiveControl() const;
    // The button whose accelerator is this letter, if it can be pressed.
    TButton* BotonConAcelerador(char letra) const;

    // Used by the definition loader.
    TControl* Crear(ClaseControl clase, const std::string& nombre, TWinControl* padre);
    TWinControl* Contenedor(const char* nombre);
    TControl* FindComponent(const std::string& nombre) const;
    void AjustarVentana(int anchoCliente, int altoCliente, bool centrar);
    void SetIcon(const QIcon& icono);

    // Called by the Qt window.
    void AlCerrar();
    void AlOcultar();

private:
    std::vector<std::unique_ptr<TControl>> controles_;
    std::string titulo_;
    QEventLoop* bucleModal_ = nullptr;
    bool centrar_ = false;
    bool mostradaAntes_ = false;
};
