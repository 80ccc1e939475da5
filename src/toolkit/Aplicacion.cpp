#include "Aplicacion.h"

#include "Texto.h"
#include "Textos.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include <unistd.h>
#include <cstdio>

TApplication* Application = nullptr;

namespace {

// Hints as the program expects them: shown HintPause ms after the pointer
// comes to rest on a control that has one, hidden after HintHidePause ms.
// The hint control is the innermost control under the pointer whose
// ShowHint (or its container's) is true; its text is the nearest non-empty
// Hint from there outwards.
class GestorHints : public QObject {
public:
    explicit GestorHints(QObject* padre) : QObject(padre) {
        temporizador_.setSingleShot(true);
        connect(&temporizador_, &QTimer::timeout, this, [this] { Mostrar(); });
    }

    static TControl* ControlDeHint(TControl* c) {
        for (; c; c = c->Parent())
            if (c->EfectivoShowHint()) return c;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
            // A move that a control does not take is passed on to its
            // containers; the hint follows the innermost control only.
            if (o->isWidgetType())
                Mover(QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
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

private:
    void Mover(QWidget* w) {
        TControl* bajo = ControlDe(w);
        TControl* hint = ControlDeHint(bajo);
        if (hint == actual_) return;
        const bool habiaHint = QToolTip::isVisible();
        Ocultar();
        actual_ = hint;
        if (hint && !hint->TextoHint().empty() && Application)
            temporizador_.start(habiaHint ? 50 : Application->HintPause);
    }
    void Mostrar() {
        if (!actual_ || !Application || !actual_->Showing()) return;
        QWidget* w = actual_->Widget();
        QToolTip::showText(QCursor::pos() + QPoint(0, 16), DesdeAnsi(actual_->TextoHint()), w, w->rect(),
                           Application->HintHidePause);
    }
    void Ocultar() {
        temporizador_.stop();
        QToolTip::hideText();
    }

    QTimer temporizador_;
    TControl* actual_ = nullptr;
};

std::string RutaEjecutable(const char* argv0) {
    char ruta[4096];
    const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1);
    if (n > 0) return std::string(ruta, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

}  // namespace

TApplication::TApplication(const char* argv0) {
    // Qt gets the program's name and nothing else from the command line.
    static int argc = 1;
    static std::string nombre = argv0 ? argv0 : "ProyectoBrasol";
    static char* argv[] = {nombre.data(), nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("es.voltaria.Brasol"));
    if (QStyle* estilo = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(estilo);
    RegistrarFuentes();
    titulo_ = TituloDeEjecutable(RutaEjecutable(argv0));
    qt_->installEventFilter(new GestorHints(qt_.get()));
}

TApplication::~TApplication() {
    // Windows go first, the last created first, while Qt still exists.
    while (!ventanas_.empty()) ventanas_.pop_back();
}

void TApplication::Arrancar(const char* argv0) {
    if (Application) return;
    Application = new TApplication(argv0);
    LeerSeparadores();
}

void TApplication::Terminar() {
    delete Application;
    Application = nullptr;
}

void TApplication::Registrar(TForm* form) {
    ventanas_.emplace_back(form);
    if (!principal_) {
        principal_ = form;
        // The main window's icon is the application's, so that the error
        // box and any other dialog carry it too.
        QGuiApplication::setWindowIcon(form->Widget()->windowIcon());
    }
}

void TApplication::Run() {
    if (!principal_) return;
    principal_->Show();
    QApplication::exec();
}

void TApplication::Terminate() { QMetaObject::invokeMethod(qt_.get(), &QCoreApplication::quit, Qt::QueuedConnection); }

std::string TApplication::TituloDeEjecutable(const std::string& ruta) {
    const std::size_t barra = ruta.find_last_of('/');
    std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    nombre = nombre.substr(0, nombre.find('.'));
    QString t = QString::fromLocal8Bit(nombre);
    if (t.size() > 1) t = t.left(1) + t.mid(1).toLower();
    return HaciaAnsi(t);
}

std::string TApplication::TextoError(const std::string& mensaje) {
    if (!mensaje.empty() && static_cast<unsigned char>(mensaje.back()) > '.') return mensaje + ".";
    return mensaje;
}

void TApplication::ShowException(const Exception& e) {
    const std::string texto = TextoError(e.Message());
    if (mostrarError_) {
        mostrarError_(titulo_, texto);
        return;
    }
    QMessageBox caja(QMessageBox::Critical, DesdeAnsi(titulo_), DesdeAnsi(texto), QMessageBox::Ok);
    caja.setObjectName(QStringLiteral("CajaError"));
    caja.setWindowModality(Qt::ApplicationModal);
    caja.exec();
}

int EjecutarAplicacion(const std::function<void()>& crearVentanas) {
    try {
        Application->Initialize();
        crearVentanas();
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        return 1;
    }
    return 0;
}

void Proteger(const std::function<void()>& accion) noexcept {
    try {
        accion();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        if (Application) Application->ShowException(e);
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(Exception(e.what()));
    } catch (...) {
        if (Application) Application->ShowException(Exception("Unknown error"));
    }
}
