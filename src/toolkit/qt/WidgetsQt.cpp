#include "WidgetsQt.h"

#include "ControlesEstandar.h"
#include "ControlesExtra.h"
#include "Formularios.h"
#include "Texto.h"

#include <QKeyEvent>
#include <QPainter>

// ---- QtVentana ----

void QtVentana::closeEvent(QCloseEvent* e) {
    e->accept();
    form_->AlCerrar();
}

void QtVentana::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) form_->AlOcultar();
}

// Tab and Shift+Tab follow the window's own tab order.
bool QtVentana::focusNextPrevChild(bool siguiente) {
    form_->MoverFoco(siguiente);
    return true;
}

// Keys that the focused control did not take: a plain letter presses
// the button that has it as accelerator.
void QtVentana::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (m == Qt::NoModifier && e->text().size() == 1) {
        if (TButton* b = form_->BotonConAcelerador(CaracterAnsi(e->text().at(0)))) {
            b->Click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// ---- QtEdicion ----

void QtEdicion::keyPressEvent(QKeyEvent* e) {
    char key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
    else if (e->key() == Qt::Key_Escape) key = 27;
    else if (e->key() == Qt::Key_Backspace) key = 8;
    else if (e->text().size() == 1) key = CaracterAnsi(e->text().at(0));
    if (key != 0 && !c_->UsuarioKeyPress(key)) return;
    QLineEdit::keyPressEvent(e);
}

// ---- QtBoton ----

QtBoton::QtBoton(TButton* c, QWidget* padre) : QPushButton(padre), c_(c) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { c_->UsuarioClick(); });
}

bool QtBoton::event(QEvent* e) {
    // Alt+letter presses the button at once, like a plain click.
    if (e->type() == QEvent::Shortcut) {
        if (isVisible() && isEnabled()) c_->Click();
        return true;
    }
    return QPushButton::event(e);
}

void QtBoton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        c_->Click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---- QtRadio ----

QtRadio::QtRadio(TRadioButton* c, QWidget* padre) : QRadioButton(padre), c_(c) {
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] { c_->UsuarioMarca(); });
}

void QtRadio::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: c_->UsuarioFlecha(false); return;
    case Qt::Key_Down:
    case Qt::Key_Right: c_->UsuarioFlecha(true); return;
    default: QRadioButton::keyPressEvent(e);
    }
}

// ---- QtForma ----

void QtForma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ResolverColor(lapiz));
    p.fillRect(rect().adjusted(ancho, ancho, -ancho, -ancho), ResolverColor(relleno));
}

// ---- QtImagen ----

void QtImagen::paintEvent(QPaintEvent*) {
    if (imagen.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), imagen);
}

void QtImagen::mousePressEvent(QMouseEvent* e) { pulsado_ = e->button() == Qt::LeftButton; }

void QtImagen::mouseReleaseEvent(QMouseEvent* e) {
    const bool dentro = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton && pulsado_ && dentro) c_->UsuarioClick();
    pulsado_ = false;
}
