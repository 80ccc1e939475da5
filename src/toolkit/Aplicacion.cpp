#include "Aplicacion.h"

#include "Arranque.h"
#include "Fuentes.h"
#include "Hints.h"
#include "Texto.h"
#include "Textos.h"
#include "qt/AccesibleQt.h"
#include "qt/EstiloQt.h"
#include "qt/FiltroX11.h"
#include "qt/NombresAccesibles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>

#include <unistd.h>
#include <exception>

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

// Qt's own texts (an entry field's context menu, the error box's button)
// in the user's language; the program's texts are its own. Qt's texts are
// English already.
void TraducirQt(QApplication* qt) {
    const QLocale::Language idioma = QLocale().language();
    if (idioma == QLocale::English || idioma == QLocale::C) return;
    auto* traductor = new QTranslator(qt);
    if (traductor->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else delete traductor;
}

}  // namespace

TApplication::TApplication(const char* argv0, const char* idEscritorio) {
    qt_ = ArrancarQt(argv0);
    QApplication::setQuitOnLastWindowClosed(false);
    TraducirQt(qt_.get());
    InstalarAccesibilidad();
    FiltrarPulsacionesBloqueadas();
    if (idEscritorio) QGuiApplication::setDesktopFileName(QString::fromUtf8(idEscritorio));
    // Fusion draws, whatever the desktop's style: the windows' fixed geometry
    // is measured for it. The palette stays the one the user's style gives.
    if (QStyle* estilo = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new EstiloQt(estilo, QStyleFactory::create(QApplication::style()->name())));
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

void TApplication::Apagar() {
    delete Application;
    Application = nullptr;
}

void TApplication::Registrar(TForm* form) {
    ventanas_.emplace_back(form);
    if (!principal_) {
        principal_ = form;
        form->HacerPrincipal();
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
    LeerConSuBoton(&caja, caja.button(QMessageBox::Ok));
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
    } catch (const std::exception& e) {
        Application->ShowException(Exception(e.what()));
        return 1;
    } catch (...) {
        Application->ShowException(Exception("Unknown error"));
        return 1;
    }
    return 0;
}
