#include "Hints.h"

#include "Aplicacion.h"
#include "Texto.h"
#include "Textos.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

GestorHints::GestorHints(QObject* padre) : QObject(padre) {
    temporizador_.setSingleShot(true);
    connect(&temporizador_, &QTimer::timeout, this, [this] { Mostrar(); });
}

TControl* GestorHints::ControlDeHint(TControl* c) {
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
    case QEvent::LocaleChange:
        if (o == qApp) Proteger([] { LeerSeparadores(); });
        break;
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
    if (hint && !hint->TextoHint().empty() && Application) temporizador_.start(habiaHint ? 50 : Application->HintPause);
}

void GestorHints::Mostrar() {
    if (!actual_ || !Application || !actual_->Showing()) return;
    QWidget* w = actual_->Widget();
    QToolTip::showText(QCursor::pos() + QPoint(0, 16), DesdeAnsi(actual_->TextoHint()), w, w->rect(),
                       Application->HintHidePause);
}

void GestorHints::Ocultar() {
    temporizador_.stop();
    QToolTip::hideText();
}
