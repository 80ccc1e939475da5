#include "ControlesEstandar.h"

#include "CaraDeMapa.h"
#include "Guarda.h"
#include "Texto.h"
#include "qt/WidgetsQt.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <limits>

// ---- TLabel ----

TLabel::TLabel(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtRotulo(WidgetPadre(padre))) {
    auto* l = Propio();
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, 0, 0, 0);
}

void TLabel::SetCaption(const std::string& texto) {
    texto_ = texto;
    Propio()->FijarTexto(DesdeAnsi(texto));
    Ajustar();
}

void TLabel::SetFocusControl(TControl* control) {
    focusControl_ = control;
    Propio()->FijarNombrado(control ? control->Widget() : nullptr);
}

void TLabel::SetSeleccionable(bool seleccionable) {
    auto* l = Propio();
    l->setTextInteractionFlags(seleccionable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // The focus that a click gives lets Ctrl+C reach the selection; Tab
    // still passes the label by.
    l->setFocusPolicy(seleccionable ? Qt::ClickFocus : Qt::NoFocus);
}

void TLabel::Ajustar() {
    const QFontMetrics m(Widget()->font());
    const int ancho = AnchoTexto(Widget()->font(), DesdeAnsi(texto_));
    Widget()->resize(std::max(ancho, 1), std::max(Widget()->height(), m.height()));
}

// ---- TEdit ----

TEdit::TEdit(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtEdicion(WidgetPadre(padre))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // Typing is not limited: Qt's default would stop at 32767 characters.
    Propio()->setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const { return HaciaAnsi(Propio()->text()); }

void TEdit::SetText(const std::string& texto) {
    auto* e = Propio();
    e->setText(DesdeAnsi(texto));
    // Qt leaves the cursor after the last character, which scrolls a long
    // text to its end and hides its first digits.
    e->setCursorPosition(0);
}

bool TEdit::UsuarioKeyPress(char& key) {
    if (OnKeyPress) Proteger([&] { OnKeyPress(this, key); });
    return key != 0;
}

// ---- TButton ----

TButton::TButton(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtBoton(WidgetPadre(padre))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TButton::SetCaption(const std::string& texto) {
    texto_ = texto;
    Propio()->FijarTexto(DesdeAnsi(texto));
}

char TButton::Acelerador() const {
    for (std::size_t i = 0; i + 1 < texto_.size(); ++i) {
        if (texto_[i] == '&') {
            if (texto_[i + 1] == '&') {
                ++i;
                continue;
            }
            return QChar::fromLatin1(texto_[i + 1]).toUpper().toLatin1();
        }
    }
    return 0;
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtRadio(WidgetPadre(padre))) {
    Propio()->setCheckable(true);
    AplicarEstado();
}

void TRadioButton::SetCaption(const std::string& texto) {
    texto_ = texto;
    Propio()->setText(DesdeAnsi(texto));
}

void TRadioButton::AplicarEstado() {
    Propio()->setChecked(marcado_);
    // A radio button is a tab stop exactly while it is checked; an
    // unchecked one still takes the focus when clicked.
    Widget()->setFocusPolicy(marcado_ ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::MarcarSinEventos(bool marcado) {
    if (marcado && Parent()) {
        for (TControl* h : Parent()->Controls())
            if (auto* r = dynamic_cast<TRadioButton*>(h); r && r != this && r->marcado_) {
                r->marcado_ = false;
                r->AplicarEstado();
            }
    }
    marcado_ = marcado;
    AplicarEstado();
}

void TRadioButton::SetChecked(bool marcado) {
    if (marcado == marcado_) return;
    MarcarSinEventos(marcado);
    if (marcado && OnClick) OnClick(this);
}

void TRadioButton::UsuarioMarca() {
    if (marcado_) return;
    Proteger([this] { SetChecked(true); });
}

void TRadioButton::UsuarioFlecha(bool siguiente) {
    if (!Parent()) return;
    std::vector<TRadioButton*> grupo;
    for (TControl* h : Parent()->Controls())
        if (auto* r = dynamic_cast<TRadioButton*>(h); r && (r == this || r->CanFocus())) grupo.push_back(r);
    if (grupo.size() < 2) return;
    auto it = std::find(grupo.begin(), grupo.end(), this);
    const auto n = static_cast<std::ptrdiff_t>(grupo.size());
    std::ptrdiff_t i = it - grupo.begin();
    i = (i + (siguiente ? 1 : n - 1)) % n;
    TRadioButton* destino = grupo[static_cast<std::size_t>(i)];
    // The new button is checked first and takes the focus only if its
    // handler left the focus where it was: a handler that sends the focus
    // on (to the first field, here) sends it there straight away. A screen
    // reader told of the new button taking the focus on the way names the
    // button's group a second time (Orca 51 does, since the buttons carry
    // no member-of relation, which Qt cannot give), then where the focus
    // went.
    destino->UsuarioMarca();
    if (Focused()) destino->SetFocus();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QGroupBox(WidgetPadre(padre))) {}

void TGroupBox::SetCaption(const std::string& texto) { Propio()->setTitle(DesdeAnsi(texto)); }
