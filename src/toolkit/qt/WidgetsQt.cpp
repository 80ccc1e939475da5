#include "WidgetsQt.h"

#include "AccesibleQt.h"
#include "Texto.h"

#include <QAccessible>
#include <QApplication>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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

// The columns that a character of a strike inks, from its origin, the
// right one past the last; none for a space. Found by drawing it, once per
// strike and character.
struct Tinta {
    int izquierda = 0, derecha = 0;
    bool hay = false;
};

Tinta TintaDe(const QRawFont& f, quint32 glifo) {
    static std::map<std::pair<int, quint32>, Tinta> vistas;
    const std::pair<int, quint32> clave(qRound(f.pixelSize()), glifo);
    if (auto v = vistas.find(clave); v != vistas.end()) return v->second;
    const int px = clave.first;
    QImage imagen(3 * px, 2 * px, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setPen(Qt::black);
        QGlyphRun corrida;
        corrida.setRawFont(f);
        corrida.setGlyphIndexes({glifo});
        corrida.setPositions({QPointF(px, qRound(f.ascent()))});
        p.drawGlyphRun(QPointF(0, 0), corrida);
    }
    Tinta t;
    for (int x = 0; x < imagen.width(); ++x)
        for (int y = 0; y < imagen.height(); ++y)
            if (qAlpha(imagen.pixel(x, y)) >= 128) {
                if (!t.hay) t.izquierda = x - px;
                t.derecha = x - px + 1;
                t.hay = true;
                break;
            }
    vistas.emplace(clave, t);
    return t;
}

// Where each character of a strike stands, in the strike's pixels, `paso`
// strike pixels for one pixel at 100 %. The strikes are not drawn to one
// another's widths, so placing characters at their 100 % places times the
// ratio leaves holes after narrow ones and runs others together. Instead
// each gap between the ink of two characters is the strike's own, as its
// letters were drawn to stand, kept between one pixel (never closed where
// it is open at 100 %) and one pixel more than the gap at 100 % times the
// ratio; characters that touch at 100 % touch. The difference between the
// caption's width then and its width at 100 % times the ratio is shared out
// over the gaps, the one furthest from its 100 % share first, so that the
// caption takes the room it takes at 100 %. Characters with no ink (spaces)
// count as gap.
QList<double> Colocar(const QRawFont& trazo, const QList<quint32>& glifos, const QRawFont& base,
                      const QList<quint32>& glifosBase, int extra, double paso) {
    const qsizetype n = std::min(glifos.size(), glifosBase.size());
    const QList<QPointF> propios = trazo.advancesForGlyphIndexes(glifos);
    const QList<QPointF> avances = base.advancesForGlyphIndexes(glifosBase);
    const auto tinta = [extra](const QRawFont& f, quint32 glifo) {
        Tinta t = TintaDe(f, glifo);
        t.derecha += extra;
        return t;
    };
    struct Letra {
        qsizetype i;
        double izquierda, derecha;  // its ink at 100 %, from the start of the text
        int izquierdaPropia;        // in the strike, from its origin
        int ancho;                  // of its ink in the strike
        double xPropio;             // its origin when set by the strike's own advances
    };
    std::vector<Letra> letras;
    double xBase = 0, xPropio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Tinta b = tinta(base, glifosBase[i]);
        const Tinta p = tinta(trazo, glifos[i]);
        if (b.hay && p.hay)
            letras.push_back(
                {i, xBase + b.izquierda, xBase + b.derecha, p.izquierda, p.derecha - p.izquierda, xPropio});
        xBase += avances[i].x() + extra;
        xPropio += propios[i].x() + extra;
    }

    // The gaps: the strike's own, as its letters were drawn to stand, within
    // what the gap at 100 % allows.
    struct Hueco {
        double ideal;
        int minimo, maximo, ancho;
        bool espacio = false;  // between words
    };
    std::vector<Hueco> huecos;
    int fin = letras.empty() ? 0 : qRound(letras.front().izquierda * paso);
    for (std::size_t k = 0; k < letras.size(); ++k) {
        fin += letras[k].ancho;
        if (k + 1 == letras.size()) break;
        const int g = qRound(letras[k + 1].izquierda - letras[k].derecha);
        const double ideal = g * paso;
        Hueco h{ideal, g, g, g, letras[k + 1].i - letras[k].i > 1};
        if (g > 0) {
            const int propio = qRound(letras[k + 1].xPropio + letras[k + 1].izquierdaPropia - letras[k].xPropio -
                                      letras[k].izquierdaPropia - letras[k].ancho);
            h.minimo = 1;
            h.maximo = static_cast<int>(std::ceil(ideal)) + 1;
            h.ancho = std::clamp(propio, h.minimo, h.maximo);
        }
        fin += h.ancho;
        huecos.push_back(h);
    }
    // The caption spans what it spans at 100 % times the ratio. Pixels that
    // are missing go to the spaces between words first, where they show
    // least, then one to every so many gaps, evenly along the caption; extra
    // pixels come from the gaps furthest above their 100 % share.
    int sobra = letras.empty() ? 0 : qRound(letras.back().derecha * paso) - fin;
    const auto masLejano = [&](bool espacios) {
        Hueco* elegido = nullptr;
        for (Hueco& h : huecos) {
            if (sobra > 0 ? (h.ancho >= h.maximo || h.espacio != espacios) : h.ancho <= h.minimo) continue;
            const double desvio = (h.ancho - h.ideal) * (sobra > 0 ? -1 : 1);
            if (!elegido || desvio > (elegido->ancho - elegido->ideal) * (sobra > 0 ? -1 : 1)) elegido = &h;
        }
        return elegido;
    };
    while (sobra < 0)
        if (Hueco* h = masLejano(false)) {
            --h->ancho;
            ++sobra;
        } else break;
    while (sobra > 0)
        if (Hueco* h = masLejano(true)) {
            ++h->ancho;
            --sobra;
        } else break;
    while (sobra > 0) {
        std::vector<Hueco*> abiertos;
        for (Hueco& h : huecos)
            if (h.ancho < h.maximo) abiertos.push_back(&h);
        if (abiertos.empty()) break;
        const int reparto = std::min(sobra, static_cast<int>(abiertos.size()));
        const std::size_t r = static_cast<std::size_t>(reparto), a = abiertos.size();
        const auto hasta = [&](std::size_t j) { return static_cast<int>((j * r + a / 2) / a); };
        for (std::size_t j = 0; j < abiertos.size(); ++j) abiertos[j]->ancho += hasta(j + 1) - hasta(j);
        sobra -= reparto;
    }

    // The origins: an inked character from its ink, any other after the one
    // before it.
    QList<double> origenes(n, 0);
    int x = letras.empty() ? 0 : qRound(letras.front().izquierda * paso);
    std::size_t k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (k < letras.size() && letras[k].i == i) {
            origenes[i] = x - letras[k].izquierdaPropia;
            x += letras[k].ancho + (k < huecos.size() ? huecos[k].ancho : 0);
            ++k;
        } else {
            origenes[i] = i > 0 ? origenes[i - 1] + propios[i - 1].x() + extra : 0;
        }
    }
    return origenes;
}

// The caption in device pixels: one line of the strike, in the palette's
// colour, emboldened or slanted as the strike says, enlarged as a whole,
// its characters placed by Colocar.
QImage TextoEnPixeles(const TrazoDeMapa& t, const QString& texto, int subrayado, const QColor& color,
                      double& avanceEnPixeles) {
    const QRawFont& f = t.Fuente;
    const QList<quint32> glifos = f.glyphIndexesForString(texto);
    const QList<quint32> glifosBase = t.Base.glyphIndexesForString(texto);
    const QList<QPointF> propios = f.advancesForGlyphIndexes(glifos);
    const QList<QPointF> avances = t.Base.advancesForGlyphIndexes(glifosBase);
    const int extra = t.Negrita ? 1 : 0;  // in pixels of the strike
    const int ascenso = qRound(f.ascent());
    const int alto = qRound(f.ascent() + f.descent());
    const double paso = t.Ratio / t.Aumento;  // strike pixels for one pixel at 100 %
    const QList<double> origenes = Colocar(f, glifos, t.Base, glifosBase, extra, paso);
    const qsizetype n = origenes.size();
    double xBase = 0;  // the width at 100 %
    for (qsizetype i = 0; i < n; ++i) xBase += avances[i].x() + extra;
    QList<QPointF> posiciones;
    double x = 0;
    double xSubrayado = 0, anchoSubrayado = 0;
    for (qsizetype i = 0; i < n; ++i) {
        posiciones.append(QPointF(origenes[i], ascenso));
        if (i == subrayado) {
            xSubrayado = origenes[i];
            anchoSubrayado = propios[i].x() + extra;
        }
        x = std::max(x, origenes[i] + propios[i].x() + extra);
    }
    const int ancho = static_cast<int>(std::ceil(std::max(xBase * paso, x)));
    const auto desplazamiento = [&](int fila) { return InclinacionDeFila(ascenso, fila); };
    const int izquierda = t.Cursiva ? -desplazamiento(alto - 1) : 0;
    const int derecha = t.Cursiva ? desplazamiento(0) : 0;

    // A character of the strike may reach a little past its place at 100 %.
    const int margen = 2 + extra;
    QImage linea(ancho + margen + izquierda + derecha, alto, QImage::Format_ARGB32_Premultiplied);
    linea.fill(Qt::transparent);
    {
        QPainter p(&linea);
        p.setPen(color);
        QGlyphRun corrida;
        corrida.setRawFont(f);
        corrida.setGlyphIndexes(glifos.first(posiciones.size()));
        corrida.setPositions(posiciones);
        p.drawGlyphRun(QPointF(izquierda, 0), corrida);
        if (t.Negrita) p.drawGlyphRun(QPointF(izquierda + 1, 0), corrida);
        if (subrayado >= 0) p.fillRect(QRectF(izquierda + xSubrayado, ascenso + 1, anchoSubrayado, 1), color);
    }
    if (t.Cursiva) {
        QImage inclinada(linea.size(), linea.format());
        inclinada.fill(Qt::transparent);
        for (int y = 0; y < alto; ++y) {
            const int d = desplazamiento(y);
            const auto* origen = reinterpret_cast<const QRgb*>(linea.constScanLine(y));
            auto* destino = reinterpret_cast<QRgb*>(inclinada.scanLine(y));
            for (int i = 0; i < linea.width(); ++i)
                if (i + d >= 0 && i + d < linea.width()) destino[i + d] = origen[i];
        }
        linea = inclinada;
    }
    avanceEnPixeles = xBase * t.Ratio;
    if (t.Aumento == 1) return linea;
    const QSize tamano(qRound(linea.width() * t.Aumento), qRound(linea.height() * t.Aumento));
    if (t.Entero) return linea.scaled(tamano, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Reducing a sharp enlargement keeps the edges firmer than smoothing the
    // strike up.
    const int entero = static_cast<int>(std::ceil(t.Aumento));
    if (entero > 1) linea = linea.scaled(linea.size() * entero, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return linea.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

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

QPalette EstiloQt::standardPalette() const {
    return dePaleta_ ? dePaleta_->standardPalette() : QProxyStyle::standardPalette();
}

void EstiloQt::polish(QPalette& paleta) {
    QProxyStyle::polish(paleta);
    if (dePaleta_) dePaleta_->polish(paleta);
}

void EstiloQt::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
    const bool simple = !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
                        painter->deviceTransform().type() <= QTransform::TxScale;
    const std::optional<TrazoDeMapa> trazo = simple ? TrazoPara(painter->font(), RatioDe(painter)) : std::nullopt;
    if (!trazo) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    // "&&" is an ampersand; "&x" underlines x where mnemonics are shown.
    QString visible;
    int subrayado = -1;
    const bool atajos = (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (atajos && text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&') && (flags & Qt::TextShowMnemonic))
                subrayado = static_cast<int>(visible.size());
        }
        visible += text[i];
    }
    const QColor color = textRole == QPalette::NoRole ? painter->pen().color() : pal.color(textRole);
    double avance = 0;
    const QImage imagen = TextoEnPixeles(*trazo, visible, subrayado, color, avance);

    // Aligned in device pixels, as Qt aligns a line in its rectangle.
    const QTransform aDispositivo = painter->deviceTransform();
    const QRectF caja = aDispositivo.mapRect(QRectF(rect));
    double x = caja.left();
    if (flags & Qt::AlignHCenter) x += (caja.width() - avance) / 2;
    else if (flags & Qt::AlignRight) x = caja.right() - avance;
    double y = caja.top();
    if (flags & Qt::AlignVCenter) y += (caja.height() - imagen.height()) / 2;
    else if (flags & Qt::AlignBottom) y = caja.bottom() - imagen.height();
    DibujarEnPixeles(painter, aDispositivo.inverted().map(QPointF(std::floor(x), std::floor(y))), imagen);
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
// the button that has it as accelerator; F1 asks for help.
void QtVentana::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (e->key() == Qt::Key_F1 && m == Qt::NoModifier && !e->isAutoRepeat() && receptor_->UsuarioAyuda()) return;
    if (m == Qt::NoModifier && e->text().size() == 1 && receptor_->UsuarioAcelerador(CaracterAnsi(e->text().at(0))))
        return;
    QWidget::keyPressEvent(e);
}

// ---- QtRotulo ----

// The label and the control it names are named by the caption as it is
// said; the new names are announced.
void QtRotulo::FijarTexto(const QString& texto) {
    setText(texto);
    NombrarPorRotulo(this);
}

void QtRotulo::FijarNombrado(QWidget* nombrado) {
    if (QWidget* antes = buddy(); antes && antes != nombrado) antes->setAccessibleName({});
    setBuddy(nombrado);
    NombrarPorRotulo(this);
}

// ---- QtEdicion ----

QtEdicion::QtEdicion(QWidget* padre) : QLineEdit(padre) {}

void QtEdicion::keyPressEvent(QKeyEvent* e) {
    char key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = kTeclaIntro;
    else if (e->key() == Qt::Key_Escape) key = kTeclaEsc;
    else if (e->key() == Qt::Key_Backspace) key = kTeclaRetroceso;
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

void QtImagen::FijarImagen(const QImage& imagen, const QImage& doble) {
    imagen_ = imagen;
    doble_ = doble;
    hacerDoble_ = nullptr;
    update();
}

void QtImagen::FijarImagen(const QImage& imagen, std::function<QImage()> doble) {
    imagen_ = imagen;
    doble_ = QImage();
    hacerDoble_ = std::move(doble);
    update();
}

const QImage& QtImagen::ImagenPara(double ratio) const {
    if (ratio <= 1) return imagen_;
    // Made while painting, where nothing may escape: a double that cannot
    // be made leaves the picture itself, enlarged.
    if (hacerDoble_) try {
            doble_ = std::exchange(hacerDoble_, nullptr)();
        } catch (...) {
            doble_ = QImage();
        }
    return doble_.isNull() ? imagen_ : doble_;
}

void QtImagen::PulsarDiferido() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled() && !Bloqueado(this)) receptor_->UsuarioClick();
    });
}

void QtImagen::paintEvent(QPaintEvent*) {
    if (imagen_.isNull()) return;
    QPainter p(this);
    const double ratio = RatioDe(&p);
    const QImage& imagen = ImagenPara(ratio);
    if (&imagen == &imagen_) {
        p.drawImage(QPoint(0, 0), imagen_);
        return;
    }
    // Reduced once, smoothly, to the pixels the picture covers on this screen.
    const QSize pixeles(qRound(imagen_.width() * ratio), qRound(imagen_.height() * ratio));
    DibujarEnPixeles(
        &p, QPointF(0, 0),
        imagen.size() == pixeles ? imagen : imagen.scaled(pixeles, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void QtImagen::mousePressEvent(QMouseEvent* e) { pulsado_ = e->button() == Qt::LeftButton; }

void QtImagen::mouseReleaseEvent(QMouseEvent* e) {
    const bool dentro = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton && pulsado_ && dentro) receptor_->UsuarioClick();
    pulsado_ = false;
}
