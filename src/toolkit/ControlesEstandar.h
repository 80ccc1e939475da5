// The standard controls: label, edit, button, radio button and group box.
#pragma once

#include "Controles.h"

#include <string>

class QGroupBox;
class QtBoton;
class QtEdicion;
class QtRadio;
class QtRotulo;

class TLabel : public ConWidget<QtRotulo> {
public:
    TLabel(const std::string& nombre, TWinControl* padre);
    const std::string& Caption() const { return texto_; }
    // The label grows or shrinks to its caption from a fixed left edge.
    void SetCaption(const std::string& texto);
    // The control the label names: assistive technology announces that
    // control by the label's caption, whatever it reads at the time.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    // A caption the user can select with the mouse and copy; it takes no
    // tab stop and looks the same until selected.
    void SetSeleccionable(bool seleccionable);

private:
    void Ajustar();
    std::string texto_;
    TControl* focusControl_ = nullptr;
};

class TEdit : public ConWidget<QtEdicion> {
public:
    TEdit(const std::string& nombre, TWinControl* padre);
    std::string Text() const;
    // Raises no key event; the field shows the text from its first
    // character.
    void SetText(const std::string& texto);
    bool TabStop() const override { return true; }

    TKeyPressEvent OnKeyPress;
    // The character typed, before the field's own processing; false when the
    // handler swallowed it by setting it to 0.
    bool UsuarioKeyPress(char& key) override;

protected:
    // The text is typed on the fields' background.
    TColor FondoPropio() const override { return clWindow; }
};

class TButton : public ConWidget<QtBoton> {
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

class TRadioButton : public ConWidget<QtRadio> {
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
    void UsuarioMarca() override;
    // Arrow keys check the next button of the group, which takes the focus
    // unless its handler moved the focus elsewhere.
    void UsuarioFlecha(bool siguiente) override;

private:
    void AplicarEstado();
    std::string texto_;
    bool marcado_ = false;
};

class TGroupBox : public ConWidget<QGroupBox, TWinControl> {
public:
    TGroupBox(const std::string& nombre, TWinControl* padre);
    void SetCaption(const std::string& texto);
};
