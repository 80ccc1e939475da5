#include "Controles.h"

#include "Guarda.h"
#include "qt/WidgetsQt.h"

#include <QHash>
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

void TControl::SetFocus() {
    // Qt draws the focus frame only in a window whose focus last moved by
    // the keyboard, which it decides for Tab and the arrows alone; the
    // program moves the focus for the keyboard user too.
    widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget_->setFocus(Qt::TabFocusReason);
}

void TControl::SetFont(const QFont& fuente, TColor color) {
    widget_->setFont(fuente);
    SetFontColor(color);
}

void TControl::SetFontColor(TColor color) {
    colorFuente_ = color;
    QPalette p = widget_->palette();
    const QColor c = ResolverColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget_->setPalette(p);
    widget_->update();
}

void TControl::SetColor(TColor color) {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, ResolverColor(color));
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

void TControl::UsuarioClick() {
    if (OnClick) Proteger([this] { OnClick(this); });
}

void TControl::UsuarioMouseMove(TShiftState estado, int x, int y) {
    if (OnMouseMove) Proteger([&] { OnMouseMove(this, estado, x, y); });
}
