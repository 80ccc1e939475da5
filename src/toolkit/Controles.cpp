#include "Controles.h"

#include "Guarda.h"
#include "Texto.h"
#include "qt/NombresAccesibles.h"
#include "qt/WidgetsQt.h"

#include <QHash>
#include <QPalette>
#include <QWidget>

namespace {

QHash<const QWidget*, TControl*>& Registro() {
    static QHash<const QWidget*, TControl*> registro;
    return registro;
}

}  // namespace

// ---- TControl ----

TControl::TControl(const std::string& nombre, TWinControl* padre, QWidget* widget)
    : nombre_(nombre), padre_(padre), widget_(widget) {
    if (!nombre.empty()) widget_->setObjectName(QString::fromStdString(nombre));
    filtro_ = Conectar(widget_, this);
    widget_->setFocusPolicy(Qt::NoFocus);
    Registro().insert(widget_, this);
    if (padre_) padre_->Agregar(this);
}

TControl::~TControl() { Registro().remove(widget_); }

TControl* ControlDe(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (TControl* c = Registro().value(w)) return c;
    return nullptr;
}

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->padre_) c = c->padre_;
    return const_cast<TControl*>(c)->ComoVentana();
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (!c->Visible()) return false;
    return true;
}

bool TControl::EfectivoShowHint() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (c->ShowHint) return *c->ShowHint;
    return false;
}

std::string TControl::TextoHint() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (!c->Hint.empty()) return c->Hint;
    return {};
}

bool TControl::CanFocus() const { return Showing() && widget_->isEnabled(); }
bool TControl::Focused() const { return widget_->hasFocus(); }

// A container's hint is the container's own description: a control
// inside it that repeated it would have it read twice.
void TControl::SetContexto(const std::string& texto) {
    FijarContexto(widget_, DesdeAnsi(texto), DesdeAnsi(texto.empty() && EfectivoShowHint() ? Hint : std::string()));
}

void TControl::SetFocus() {
    // Qt draws the focus frame only in a window whose focus last moved by
    // the keyboard, which it decides for Tab and the arrows alone; the
    // program moves the focus for the keyboard user too. The mark goes on
    // after the move: Qt 6.11 clears it on every focus change that is not
    // a Tab or arrow key or a shortcut (Qt 6.4 and 6.8 only ever set it),
    // so a mark set before the move would be gone when the frame is drawn.
    widget_->setFocus(Qt::TabFocusReason);
    widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void TControl::SetFont(const QFont& fuente, TColor color) {
    widget_->setFont(fuente);
    SetFontColor(color);
}

void TControl::SetFontColor(TColor color) {
    colorFuente_ = color;
    fuentePropia_ = true;
    AplicarColores();
    widget_->update();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    widget_->setAutoFillBackground(true);
    AplicarColores();
}

TColor TControl::FondoDelTexto() const {
    for (const TControl* c = this; c; c = c->padre_) {
        if (c->color_ != clDefault) return c->color_;
        if (c->FondoPropio() != clDefault) return c->FondoPropio();
    }
    return clBtnFace;
}

void TControl::AplicarColores() {
    // Only the roles set here are the widget's own: a desktop that reloads
    // its palette changes the others through the container.
    QPalette propia;
    if (fuentePropia_) {
        const QColor c = ResolverColorDeTexto(colorFuente_, FondoDelTexto());
        for (QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            propia.setColor(rol, c);
    }
    if (color_ != clDefault) propia.setColor(QPalette::Window, ResolverColor(color_));
    if (propia.resolveMask() == 0) return;
    // Setting the palette sends another change: once the widget shows these
    // colours, nothing is set again.
    const QPalette actual = widget_->palette();
    bool igual = true;
    for (int r = 0; r < QPalette::NColorRoles && igual; ++r) {
        const auto rol = static_cast<QPalette::ColorRole>(r);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (propia.isBrushSet(g, rol) && actual.color(g, rol) != propia.color(g, rol)) igual = false;
    }
    if (!igual) widget_->setPalette(propia);
}

void TControl::UsuarioClick() {
    if (OnClick) Proteger([this] { OnClick(this); });
}

void TControl::UsuarioMouseMove(TShiftState estado, int x, int y) {
    if (OnMouseMove) Proteger([&] { OnMouseMove(this, estado, x, y); });
}
