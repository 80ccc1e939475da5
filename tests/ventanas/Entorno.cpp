#include "Entorno.h"

#include "Calculo.h"
#include "Texto.h"
#include "Textos.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QtMath>

std::vector<CajaError>& CajasDeError() {
    static std::vector<CajaError> cajas;
    return cajas;
}

void ConCajasDeError::SetUp() { CajasDeError().clear(); }

void ConCajasDeError::TearDown() {
    for (const CajaError& c : CajasDeError())
        ADD_FAILURE() << "unexpected error box \"" << c.texto << "\" titled \"" << c.titulo << "\"";
    CajasDeError().clear();
}

std::vector<CajaError> ConCajasDeError::TomarCajas() {
    std::vector<CajaError> cajas;
    cajas.swap(CajasDeError());
    return cajas;
}

namespace {

void ValoresDeArranque() {
    Dato1 = 0.0;
    Dato2 = 0.0;
    Dato3 = 0.0;
    ResultadoQ = 0.0;
    TextoResultado.clear();
    SeparadorDecimal = '.';
    SeparadorMiles = ',';
}

}  // namespace

QImage Pintar(const TControl* c, double ratio) {
    const QWidget* w = c->Widget();
    QImage imagen(QSize(qCeil(w->width() * ratio), qCeil(w->height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(ratio);
    imagen.fill(Qt::transparent);
    const_cast<QWidget*>(w)->render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    imagen.setDevicePixelRatio(1);
    return imagen;
}

QRect Tinta(const TControl* c, double ratio) {
    const QImage imagen = Pintar(c, ratio);
    const QWidget* w = c->Widget();
    const QRgb fondo = w->autoFillBackground() ? w->palette().color(QPalette::Window).rgb() : 0;
    QRect caja;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb p = imagen.pixel(x, y);
            if (qAlpha(p) >= 128 && (fondo == 0 || (p | 0xFF000000U) != fondo)) caja |= QRect(x, y, 1, 1);
        }
    return caja;
}

void QuitarHints() {
    QToolTip::hideText();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel")) w->hide();
}

void VentanaPrincipal::SetUp() {
    ConCajasDeError::SetUp();
    ValoresDeArranque();
    FormBrasol = new TFormBrasol(Application);
    FormBrasol->DoCreate();
    FormAcercaDe = new TFormAcercaDe(Application);
    FormAcercaDe->DoCreate();

    // A modal window that nobody closes would hang the run: fail instead.
    vigilante_.setInterval(3000);
    QObject::connect(&vigilante_, &QTimer::timeout, &vigilante_, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window stayed open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    vigilante_.start();
    Activar();
}

void VentanaPrincipal::TearDown() {
    vigilante_.stop();
    QuitarHints();
    Application->HintPause = 500;
    Application->HintHidePause = 2500;
    delete FormAcercaDe;
    FormAcercaDe = nullptr;
    delete FormBrasol;
    FormBrasol = nullptr;
    QCoreApplication::processEvents();
    ValoresDeArranque();
    ConCajasDeError::TearDown();
}

TControl* VentanaPrincipal::Control(const std::string& nombre) const {
    TControl* c = F()->FindComponent(nombre);
    EXPECT_NE(c, nullptr) << "no control named " << nombre;
    return c;
}

void VentanaPrincipal::Activar() {
    F()->Show();
    QWidget* w = F()->Widget();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000)) << "the main window did not become active";
}

TControl* VentanaPrincipal::ConFoco() const {
    QWidget* w = QApplication::focusWidget();
    return w ? ControlDe(w) : nullptr;
}

std::string VentanaPrincipal::NombreConFoco() const {
    TControl* c = ConFoco();
    return c ? c->Name() : std::string("(none)");
}

void VentanaPrincipal::Teclear(const std::string& texto) {
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        ADD_FAILURE() << "nothing has the keyboard focus to type \"" << texto << "\"";
        return;
    }
    QTest::keyClicks(w, DesdeAnsi(texto));
}

void VentanaPrincipal::Tecla(int tecla, Qt::KeyboardModifiers mod) {
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        ADD_FAILURE() << "nothing has the keyboard focus for key " << tecla;
        return;
    }
    QTest::keyClick(w, static_cast<Qt::Key>(tecla), mod);
}

void VentanaPrincipal::Reescribir(const std::string& texto) {
    Tecla(Qt::Key_A, Qt::ControlModifier);
    if (texto.empty()) Tecla(Qt::Key_Backspace);
    else Teclear(texto);
    Intro();
}

void VentanaPrincipal::Clic(TControl* c) {
    if (!c) return;
    QTest::mouseClick(c->Widget(), Qt::LeftButton);
}

void VentanaPrincipal::MoverRaton(TControl* c, QPoint local) {
    // The platform reports a move only when the position changes, so the
    // pointer first leaves the window (the screen's corner lies outside it).
    // On an X server the crossing and motion events of a warped pointer come
    // back a moment later, so each step waits until the widget under the
    // pointer, if any, knows it is there (at once on the offscreen platform).
    const auto Llegar = [](QPoint destino) {
        QCursor::setPos(destino);
        const bool llego = QTest::qWaitFor(
            [destino] {
                const QWidget* w = QApplication::widgetAt(destino);
                return w == nullptr || w->underMouse();
            },
            5000);
        if (!llego) ADD_FAILURE() << "the pointer did not reach " << destino.x() << "," << destino.y();
        QCoreApplication::processEvents();
    };
    Llegar(QPoint(0, 0));
    Llegar(c->Widget()->mapToGlobal(local));
}

std::string VentanaPrincipal::Visto(const TLabel* l) {
    return HaciaAnsi(static_cast<const QLabel*>(l->Widget())->text());
}

void VentanaPrincipal::Separadores(char decimal, char miles) {
    SeparadorDecimal = decimal;
    SeparadorMiles = miles;
}
