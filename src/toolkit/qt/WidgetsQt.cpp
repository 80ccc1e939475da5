#include "WidgetsQt.h"

#include "Guarda.h"
#include "NombresAccesibles.h"
#include "Texto.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <exception>
#include <utility>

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
// container, never to a sibling underneath. Palette changes reach every
// control, which sets its own colours again.
class FiltroMovimiento : public QObject {
public:
    explicit FiltroMovimiento(Receptor* receptor) : receptor_(receptor) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint pos = m->position().toPoint();
            receptor_->UsuarioMouseMove(EstadoDe(m->modifiers(), m->buttons()), pos.x(), pos.y());
            break;
        }
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ThemeChange: receptor_->AlCambiarPaleta(); break;
        default: break;
        }
        return false;
    }

private:
    Receptor* receptor_;
};

// A press from assistive technology on a window that a modal box blocks
// does nothing, as a click there does nothing.
bool Bloqueado(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != w->window();
}

}  // namespace

double RatioDe(const QPainter* painter) {
    // The device's ratio and any scaling of the painter alike.
    const QTransform m = painter->deviceTransform();
    return std::hypot(m.m11(), m.m12());
}

// Draws a picture that is already in device pixels at the device pixels
// nearest to the rectangle's corner, one for one.
void DibujarEnPixeles(QPainter* p, QPointF esquina, const QImage& imagen) {
    const QTransform aDispositivo = p->deviceTransform();
    const QPointF d = aDispositivo.map(esquina);
    const QRectF pixeles(std::round(d.x()), std::round(d.y()), imagen.width(), imagen.height());
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(aDispositivo.inverted().mapRect(pixeles), imagen);
    p->restore();
}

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
// the button that has it as accelerator; F1 asks for help once released.
// A screen reader that handles the key after the program (Orca 48)
// announces the box that the press opened and then cuts the announcement
// off with its echo of the key; a release it does not echo.
void QtVentana::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (e->key() == Qt::Key_F1 && m == Qt::NoModifier) {
        ayudaPedida_ = ayudaPedida_ || !e->isAutoRepeat();
        return;
    }
    if (m == Qt::NoModifier && e->text().size() == 1 && receptor_->UsuarioAcelerador(CaracterAnsi(e->text().at(0))))
        return;
    QWidget::keyPressEvent(e);
}

void QtVentana::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && !e->isAutoRepeat() && ayudaPedida_) {
        ayudaPedida_ = false;
        receptor_->UsuarioAyuda();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

// ---- QtRotulo ----

// The label and the control it names are named by the caption as it is
// said; the new names are announced.
void QtRotulo::FijarTexto(const QString& texto) {
    setText(texto);
    NombrarPorRotulo(this, nombrado_);
}

void QtRotulo::FijarNombrado(QWidget* nombrado) {
    if (nombrado_ && nombrado_ != nombrado) OlvidarRotulo(nombrado_);
    nombrado_ = nombrado;
    NombrarPorRotulo(this, nombrado_);
}

// ---- QtEdicion ----

QtEdicion::QtEdicion(QWidget* padre) : QLineEdit(padre) {}

// The text is one line: a character stands as far from the cursor as the
// text before it is wider or narrower than the text before the cursor.
QRect QtEdicion::RectanguloDeCaracter(int posicion) const {
    const QString t = text();
    if (posicion < 0 || posicion >= t.size()) return {};
    const QFontMetrics m(font());
    const QRect cursor = cursorRect();
    const int x =
        cursor.center().x() + m.horizontalAdvance(t.left(posicion)) - m.horizontalAdvance(t.left(cursorPosition()));
    return {x, cursor.center().y() - m.height() / 2, m.horizontalAdvance(t.mid(posicion, 1)), m.height()};
}

void QtEdicion::keyPressEvent(QKeyEvent* e) {
    char key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = kTeclaIntro;
    else if (e->key() == Qt::Key_Escape) key = kTeclaEsc;
    else if (e->key() == Qt::Key_Backspace) key = kTeclaRetroceso;
    else if (e->text().size() == 1) key = CaracterAnsi(e->text().at(0));
    if (key != 0 && !receptor_->UsuarioKeyPress(key)) return;
    QLineEdit::keyPressEvent(e);
}

// The release of F1 goes on to the window, which asks for help then.
void QtEdicion::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (e->key() == Qt::Key_F1) e->ignore();
}

// ---- QtBoton ----

QtBoton::QtBoton(QWidget* padre) : QPushButton(padre) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { receptor_->UsuarioClick(); });
}

void QtBoton::FijarTexto(const QString& texto) {
    setText(texto);
    NombrarBoton(this);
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
        if (isVisible() && isEnabled() && !Bloqueado(this)) click();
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

// Qt 6.11 tells assistive technology of a widget's parent from QWidget's
// own constructor (Qt 6.4 and 6.8 do not), and while it listens, Qt makes
// the widget's accessible interface there, before the object is a picture:
// a plain widget's. Qt's cache keeps an object's interfaces apart by its
// class's meta-object, and this class, with no meta-object of its own,
// shares QWidget's, so that interface would stay the picture's: no image
// role, no press action. Dropped once the picture is whole, the picture's
// own is made when next asked for.
QtImagen::QtImagen(QWidget* padre) : QWidget(padre) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* previa = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(previa));
}

void QtImagen::FijarImagen(std::function<QImage()> imagen, std::function<QImage()> doble) {
    imagen_ = QImage();
    hacerImagen_ = std::move(imagen);
    doble_ = QImage();
    hacerDoble_ = std::move(doble);
    update();
}

const QImage& QtImagen::Imagen() const {
    if (hacerImagen_) imagen_ = std::exchange(hacerImagen_, nullptr)();
    return imagen_;
}

const QImage& QtImagen::ImagenPara(double ratio) const {
    Imagen();
    if (ratio <= 1) return imagen_;
    if (hacerDoble_) doble_ = std::exchange(hacerDoble_, nullptr)();
    return doble_.isNull() ? imagen_ : doble_;
}

void QtImagen::PulsarDiferido() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled() && !Bloqueado(this)) receptor_->UsuarioClick();
    });
}

void QtImagen::paintEvent(QPaintEvent*) {
    // Each picture given as a function is made when it is first drawn. One
    // that cannot be made is reported once the painting is over, as an event
    // handler's error would be; a picture is then drawn as nothing, and a
    // double by the picture itself, enlarged.
    const auto informar = [this] {
        QTimer::singleShot(0, this, [e = std::current_exception()] { Proteger([&] { std::rethrow_exception(e); }); });
    };
    try {
        Imagen();
    } catch (...) {
        informar();
    }
    if (imagen_.isNull()) return;
    QPainter p(this);
    const double ratio = RatioDe(&p);
    const QImage* imagen = &imagen_;
    try {
        imagen = &ImagenPara(ratio);
    } catch (...) {
        informar();
    }
    if (imagen == &imagen_) {
        p.drawImage(QPoint(0, 0), imagen_);
        return;
    }
    // Reduced once, smoothly, to the pixels the picture covers on this screen.
    const QSize pixeles(qRound(imagen_.width() * ratio), qRound(imagen_.height() * ratio));
    DibujarEnPixeles(
        &p, QPointF(0, 0),
        imagen->size() == pixeles ? *imagen : imagen->scaled(pixeles, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void QtImagen::mousePressEvent(QMouseEvent* e) { pulsado_ = e->button() == Qt::LeftButton; }

void QtImagen::mouseReleaseEvent(QMouseEvent* e) {
    const bool dentro = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton && pulsado_ && dentro) receptor_->UsuarioClick();
    pulsado_ = false;
}
