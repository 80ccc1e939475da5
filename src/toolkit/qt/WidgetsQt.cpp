#include "WidgetsQt.h"

#include "Texto.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

TShiftState EstadoDe(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Mouse-move events reach the control under the pointer, which passes them
// on to its handler. A move that a control does not take goes on to its
// container, never to a sibling underneath.
class FiltroMovimiento : public QObject {
public:
    explicit FiltroMovimiento(Receptor* receptor) : receptor_(receptor) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint pos = m->position().toPoint();
            receptor_->UsuarioMouseMove(EstadoDe(m->modifiers(), m->buttons()), pos.x(), pos.y());
        }
        return false;
    }

private:
    Receptor* receptor_;
};

}  // namespace

std::unique_ptr<QObject> Conectar(QWidget* widget, Receptor* receptor) {
    if (auto* emisor = dynamic_cast<EmisorQt*>(widget)) emisor->FijarReceptor(receptor);
    // Moves are tracked everywhere so that a control over another takes the
    // pointer's events there, and so that hints can follow the pointer.
    widget->setMouseTracking(true);
    auto filtro = std::make_unique<FiltroMovimiento>(receptor);
    widget->installEventFilter(filtro.get());
    return filtro;
}

// ---- QtVentana ----

void QtVentana::closeEvent(QCloseEvent* e) {
    e->accept();
    receptor_->AlCerrar();
}

void QtVentana::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) receptor_->AlOcultar();
}

// Tab and Shift+Tab follow the window's own tab order.
bool QtVentana::focusNextPrevChild(bool siguiente) {
    receptor_->MoverFoco(siguiente);
    return true;
}

// Keys that the focused control did not take: a plain letter presses
// the button that has it as accelerator.
void QtVentana::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (m == Qt::NoModifier && e->text().size() == 1 && receptor_->UsuarioAcelerador(CaracterAnsi(e->text().at(0))))
        return;
    QWidget::keyPressEvent(e);
}

// ---- QtRotulo ----

// Qt announces the label's own new name; the control it names changes its
// name too, which Qt does not see.
void QtRotulo::FijarTexto(const QString& texto) {
    setText(texto);
    QWidget* nombrado = buddy();
    if (!nombrado || !QAccessible::isActive()) return;
    QAccessibleEvent evento(nombrado, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&evento);
}

// ---- QtEdicion ----

QtEdicion::QtEdicion(QWidget* padre) : QLineEdit(padre) {}

void QtEdicion::keyPressEvent(QKeyEvent* e) {
    char key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
    else if (e->key() == Qt::Key_Escape) key = 27;
    else if (e->key() == Qt::Key_Backspace) key = 8;
    else if (e->text().size() == 1) key = CaracterAnsi(e->text().at(0));
    if (key != 0 && !receptor_->UsuarioKeyPress(key)) return;
    QLineEdit::keyPressEvent(e);
}

// ---- QtBoton ----

QtBoton::QtBoton(QWidget* padre) : QPushButton(padre) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { receptor_->UsuarioClick(); });
}

bool QtBoton::event(QEvent* e) {
    // Alt+letter presses the button at once, like a plain click.
    if (e->type() == QEvent::Shortcut) {
        if (isVisible() && isEnabled()) receptor_->UsuarioClick();
        return true;
    }
    return QPushButton::event(e);
}

void QtBoton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        receptor_->UsuarioClick();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---- QtRadio ----

QtRadio::QtRadio(QWidget* padre) : QRadioButton(padre) {
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] { receptor_->UsuarioMarca(); });
}

// The click is deferred because a handler may open a modal box, whose loop
// would hold the answer to the request until the box is closed.
void QtRadio::PulsarDiferido() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) click();
    });
}

void QtRadio::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: receptor_->UsuarioFlecha(false); return;
    case Qt::Key_Down:
    case Qt::Key_Right: receptor_->UsuarioFlecha(true); return;
    default: QRadioButton::keyPressEvent(e);
    }
}

// ---- QtForma ----

void QtForma::FijarPinceles(TColor relleno, TColor lapiz, int ancho) {
    relleno_ = relleno;
    lapiz_ = lapiz;
    ancho_ = ancho;
    update();
}

void QtForma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ResolverColor(lapiz_));
    p.fillRect(rect().adjusted(ancho_, ancho_, -ancho_, -ancho_), ResolverColor(relleno_));
}

// ---- QtImagen ----

void QtImagen::FijarImagen(const QImage& imagen) {
    imagen_ = imagen;
    update();
}

void QtImagen::PulsarDiferido() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) receptor_->UsuarioClick();
    });
}

void QtImagen::paintEvent(QPaintEvent*) {
    if (imagen_.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), imagen_);
}

void QtImagen::mousePressEvent(QMouseEvent* e) { pulsado_ = e->button() == Qt::LeftButton; }

void QtImagen::mouseReleaseEvent(QMouseEvent* e) {
    const bool dentro = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton && pulsado_ && dentro) receptor_->UsuarioClick();
    pulsado_ = false;
}
