#include "Hints.h"

#include "Controles.h"
#include "Texto.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

class GestorHints : public QObject {
public:
    GestorHints(QObject* padre, const int& pausa, const int& pausaOcultar)
        : QObject(padre), pausa_(pausa), pausaOcultar_(pausaOcultar) {
        temporizador_.setSingleShot(true);
        connect(&temporizador_, &QTimer::timeout, this, [this] { Mostrar(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mover(QWidget* w);
    void Mostrar();
    void Ocultar();

    const int& pausa_;
    const int& pausaOcultar_;
    QTimer temporizador_;
    TControl* actual_ = nullptr;
};

TControl* ControlDeHint(TControl* c) {
    for (; c; c = c->Parent())
        if (c->EfectivoShowHint()) return c;
    return nullptr;
}

bool GestorHints::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove:
        // A move that a control does not take is passed on to its
        // containers; the hint follows the innermost control only.
        if (o->isWidgetType()) Mover(QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        Ocultar();
        actual_ = nullptr;
        break;
    case QEvent::Leave:
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            Ocultar();
            actual_ = nullptr;
        }
        break;
    case QEvent::ToolTip: return true;  // Qt's own hints are not used
    default: break;
    }
    return false;
}

void GestorHints::Mover(QWidget* w) {
    TControl* bajo = ControlDe(w);
    TControl* hint = ControlDeHint(bajo);
    if (hint == actual_) return;
    const bool habiaHint = QToolTip::isVisible();
    Ocultar();
    actual_ = hint;
    if (hint && !hint->TextoHint().empty()) temporizador_.start(habiaHint ? 50 : pausa_);
}

void GestorHints::Mostrar() {
    if (!actual_ || !actual_->Showing()) return;
    QWidget* w = actual_->Widget();
    QToolTip::showText(QCursor::pos() + QPoint(0, 16), DesdeAnsi(actual_->TextoHint()), w, w->rect(), pausaOcultar_);
}

void GestorHints::Ocultar() {
    temporizador_.stop();
    QToolTip::hideText();
}

}  // namespace

void InstalarHints(QCoreApplication* qt, const int& pausa, const int& pausaOcultar) {
    qt->installEventFilter(new GestorHints(qt, pausa, pausaOcultar));
}
