#include "Aplicacion.h"

#include "CaraDeMapa.h"
#include "Hints.h"
#include "Texto.h"
#include "Textos.h"
#include "qt/AccesibleQt.h"
#include "qt/WidgetsQt.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QStyleFactory>
#include <QTranslator>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// Qt ends the process with abort() when it can start no platform, as when
// there is no display to connect to, after a few lines of its own. A failed
// start-up ends with code 1 and one line that says why, in Qt's own words:
// while Qt starts, its messages are held back, and printed only if it
// started.
std::string gPrograma;
QStringList gRetenidos;

// Why no platform started, in the platforms' own words (no display set, a
// display that refused the connection, no Wayland server, no plugin of that
// name), else the first line of Qt's fatal message.
QString MotivoDelFallo(const QString& fatal) {
    QStringList motivos;
    for (const QString& m : std::as_const(gRetenidos)) {
        QString motivo = m.trimmed();
        if (motivo.isEmpty() || motivo.contains(QLatin1String("even though it was found"))) continue;
        if (const qsizetype dos = motivo.indexOf(QLatin1String(": "));
            motivo.startsWith(QLatin1String("qt.")) && dos > 0)
            motivo = motivo.mid(dos + 2);
        if (motivo == QLatin1String("could not connect to display"))
            motivo = QStringLiteral("no X display is set (DISPLAY is empty)");
        if (!motivos.contains(motivo)) motivos << motivo;
    }
    if (motivos.isEmpty()) motivos << fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    return motivos.join(QLatin1String("; "));
}

void AlArrancarQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s: needs a graphical display, and none could be opened: %s\n", gPrograma.c_str(),
                     qPrintable(MotivoDelFallo(mensaje)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    gRetenidos << qFormatLogMessage(tipo, contexto, mensaje);
}

// Once running, a display that goes away (a logout, a restarted X server or
// compositor) makes Qt say so and call exit(), which would destroy what is
// static while the windows and Qt itself still stand. The program ends
// there, with code 1 and Qt's one line.
QtMessageHandler gAnterior = nullptr;

void AlEjecutar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (mensaje.startsWith(QLatin1String("The X11 connection broke")) ||
        mensaje.startsWith(QLatin1String("The Wayland connection broke"))) {
        std::fprintf(stderr, "%s: the display was lost: %s\n", gPrograma.c_str(), qPrintable(mensaje));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (gAnterior) gAnterior(tipo, contexto, mensaje);
}

// Unless the user names a platform, the program asks for X11: the
// compositor then honours the window's place and its modality (XWayland on
// a Wayland desktop). A Wayland session with no X server at all keeps Qt's
// own choice; QT_QPA_PLATFORM=wayland opts in to the native one.
void ElegirPlataforma() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The font thread reads environment variables while Qt starts. All that Qt
// changes there is the desktop's start-up token, which it takes out once read
// (DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on Wayland). Moved to the
// end of the environment first, its removal shifts no other variable under
// a reader's feet.
void TestigoAlFinal() {
    for (const char* nombre : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
        const char* valor = std::getenv(nombre);
        if (!valor) continue;
        const std::string copia = valor;
        unsetenv(nombre);
        setenv(nombre, copia.c_str(), 1);
    }
}

std::unique_ptr<QApplication> ArrancarQt(int& argc, char** argv) {
    const std::string ruta = argv[0];
    gPrograma = ruta.substr(ruta.find_last_of('/') + 1);
    // A display that goes away while a request is being written to it would
    // end the program by SIGPIPE, before Qt could report the broken
    // connection; ignored, the write fails and AlEjecutar ends it with Qt's
    // line and code 1.
    std::signal(SIGPIPE, SIG_IGN);
    const QtMessageHandler anterior = qInstallMessageHandler(&AlArrancarQt);
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(anterior);
    for (const QString& m : std::as_const(gRetenidos)) std::fprintf(stderr, "%s\n", qPrintable(m));
    gRetenidos.clear();
    gAnterior = qInstallMessageHandler(&AlEjecutar);
    return qt;
}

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
    // Qt gets the program's name and nothing else from the command line.
    static int argc = 1;
    static std::string nombre = argv0 ? argv0 : "ProyectoBrasol";
    static char* argv[] = {nombre.data(), nullptr};
    // The environment is settled before the font thread starts; it reads the
    // font configuration while Qt connects to the display.
    ElegirPlataforma();
    TestigoAlFinal();
    std::jthread fuentes = PrepararFuentes();
    qt_ = ArrancarQt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TraducirQt(qt_.get());
    InstalarAccesibilidad();
    if (idEscritorio) QGuiApplication::setDesktopFileName(QString::fromUtf8(idEscritorio));
    // Fusion draws, whatever the desktop's style: the windows' fixed geometry
    // is measured for it. The palette stays the one the user's style gives.
    if (QStyle* estilo = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new EstiloQt(estilo, QStyleFactory::create(QApplication::style()->name())));
    if (fuentes.joinable()) fuentes.join();
    RegistrarFuentes();
    titulo_ = TituloDeEjecutable(RutaEjecutable(argv0));
    InstalarHints(qt_.get(), HintPause, HintHidePause);
    qt_->installEventFilter(new AvisoRegional(qt_.get()));
    FijarAvisoExcepcion([this](const Exception& e) { ShowException(e); });
}

TApplication::~TApplication() {
    // Windows go first, the last created first, while Qt still exists; then
    // the strikes of the bitmap face, which hold Qt's font engines.
    while (!ventanas_.empty()) ventanas_.pop_back();
    FijarAvisoExcepcion(nullptr);
    LiberarTrazos();
    if (gAnterior) qInstallMessageHandler(gAnterior);
    gAnterior = nullptr;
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
