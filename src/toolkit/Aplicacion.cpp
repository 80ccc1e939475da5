#include "Aplicacion.h"

#include "Hints.h"
#include "Texto.h"
#include "Textos.h"
#include "qt/WidgetsQt.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QStyleFactory>

#include <unistd.h>
#include <cstdio>

TApplication* Application = nullptr;

namespace {

std::string RutaEjecutable(const char* argv0) {
    char ruta[4096];
    const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1);
    if (n > 0) return std::string(ruta, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

// A change of the desktop's regional settings: the separators are read again
// for the texts that follow.
class AvisoRegional : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::LocaleChange && o == qApp) Proteger([] { LeerSeparadores(); });
        return false;
    }
};

}  // namespace

TApplication::TApplication(const char* argv0, const char* idEscritorio) {
    // Qt gets the program's name and nothing else from the command line.
    static int argc = 1;
    static std::string nombre = argv0 ? argv0 : "ProyectoBrasol";
    static char* argv[] = {nombre.data(), nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (idEscritorio) QGuiApplication::setDesktopFileName(QString::fromUtf8(idEscritorio));
    if (QStyle* estilo = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new EstiloQt(estilo));
    RegistrarFuentes();
    titulo_ = TituloDeEjecutable(RutaEjecutable(argv0));
    InstalarHints(qt_.get(), HintPause, HintHidePause);
    qt_->installEventFilter(new AvisoRegional(qt_.get()));
    FijarAvisoExcepcion([this](const Exception& e) { ShowException(e); });
}

TApplication::~TApplication() {
    // Windows go first, the last created first, while Qt still exists.
    while (!ventanas_.empty()) ventanas_.pop_back();
    FijarAvisoExcepcion(nullptr);
}

void TApplication::Arrancar(const char* argv0, const char* idEscritorio) {
    if (Application) return;
    Application = new TApplication(argv0, idEscritorio);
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
        form->principal_ = true;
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

void TApplication::Terminate() { PedirFin(); }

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
