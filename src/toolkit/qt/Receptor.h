// What the Qt widgets know of the controls they draw: the one interface
// through which every user event goes up to its control. The widget layer
// includes nothing of the component classes; the component classes
// implement this interface.
#pragma once

enum TShiftBit : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

class Receptor {
public:
    // Every control: a click, and the pointer moving over it.
    virtual void UsuarioClick() {}
    // Whether a click does anything: what assistive technology offers as
    // the control's action.
    virtual bool Pulsable() const { return false; }
    virtual void UsuarioMouseMove(TShiftState, int, int) {}
    // An edit: the character typed, before the field's own processing;
    // false when the handler swallowed it.
    virtual bool UsuarioKeyPress(char&) { return true; }
    // A radio button: a click that checks it, and the arrow keys.
    virtual void UsuarioMarca() {}
    virtual void UsuarioFlecha(bool) {}
    // A window: closed, hidden, Tab or Shift+Tab, and a plain letter that no
    // control took (true when a button took it as its accelerator).
    virtual void AlCerrar() {}
    virtual void AlOcultar() {}
    virtual void MoverFoco(bool) {}
    virtual bool UsuarioAcelerador(char) { return false; }
    // A window: F1, which no control took (true when the window answers it).
    virtual bool UsuarioAyuda() { return false; }
    // Any widget: the desktop's palette or theme changed, or someone set the
    // widget's palette.
    virtual void AlCambiarPaleta() {}

protected:
    Receptor() = default;
    ~Receptor() = default;
};
