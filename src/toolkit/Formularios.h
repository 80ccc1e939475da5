// Windows: the controls they own, keyboard focus and the tab walk,
// accelerators, showing, closing and modal showing.
#pragma once

#include "Controles.h"

#include <memory>
#include <string>
#include <vector>

class QEventLoop;
class QIcon;
class TButton;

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
    // F1 anywhere in the window, unless the control with the focus takes it.
    TNotifyEvent OnAyuda;

    // Keyboard focus: the controls that Tab visits, in order.
    std::vector<TControl*> CadenaTabulacion() const;
    void MoverFoco(bool siguiente) override;
    TControl* ActiveControl() const;
    // The button whose accelerator is this letter, if it can be pressed.
    TButton* BotonConAcelerador(char letra) const;

    TForm* ComoVentana() override { return this; }

    // The control of that name; null when there is none.
    TControl* FindComponent(const std::string& nombre) const;

    // From the Qt window.
    void AlCerrar() override;
    void AlOcultar() override;
    bool UsuarioAcelerador(char letra) override;
    bool UsuarioAyuda() override;

private:
    friend class TApplication;        // marks the main window
    friend struct CargadorDeVentana;  // loads the window from its definition (Definicion.h)
    // A control of class C, owned by the window.
    template <class C>
    C* Crear(const std::string& nombre, TWinControl* padre) {
        auto c = std::make_unique<C>(nombre, padre);
        C* creado = c.get();
        controles_.push_back(std::move(c));
        return creado;
    }
    void AjustarVentana(int anchoCliente, int altoCliente, bool centrar);
    void SetIcon(const QIcon& icono);
    void HacerPrincipal();
    // Makes the window a dialog owned by the window it is shown over.
    void PrepararModal();
    void DarDueno();
    std::vector<std::unique_ptr<TControl>> controles_;
    std::string titulo_;
    QEventLoop* bucleModal_ = nullptr;
    QWidget* dueno_ = nullptr;  // the owner, while shown modally
    bool centrar_ = false;
    bool mostradaAntes_ = false;
    bool principal_ = false;  // closing it ends the program
};
