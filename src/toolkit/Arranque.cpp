#include "Arranque.h"

#include "Fuentes.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// The program's name, for the lines it writes itself.
std::string gPrograma;

// ---- Messages while Qt starts, and after ----

// Qt ends the process with abort() when it can start no platform, as when
// there is no display to connect to, after a few lines of its own. A failed
// start-up ends with code 1 and one line that says why, in Qt's own words:
// while Qt starts, its messages are held back, and printed only if it
// started. Qt may log from threads of its own, hence the lock.
std::mutex gCerrojoRetenidos;
QStringList gRetenidos;

// Why no platform started, in the platforms' own words (no display set, a
// display that refused the connection, no Wayland server, no plugin of that
// name), else the first line of Qt's fatal message. From Qt 6.5 on, a failed
// xcb plugin also names the cursor library it needs, whatever the reason
// was: that is the reason only when no other is given.
QString MotivoDelFallo(const QStringList& retenidos, const QString& fatal) {
    QStringList motivos, pistas;
    for (const QString& m : retenidos) {
        QString motivo = m.trimmed();
        if (motivo.isEmpty() || motivo.contains(QLatin1String("even though it was found"))) continue;
        if (const qsizetype dos = motivo.indexOf(QLatin1String(": "));
            motivo.startsWith(QLatin1String("qt.")) && dos > 0)
            motivo = motivo.mid(dos + 2);
        if (motivo == QLatin1String("could not connect to display"))
            motivo = QStringLiteral("no X display is set (DISPLAY is empty)");
        QStringList& lista =
            motivo.contains(QLatin1String("is needed to load the Qt xcb platform plugin")) ? pistas : motivos;
        if (!lista.contains(motivo)) lista << motivo;
    }
    if (motivos.isEmpty()) motivos = pistas;
    if (motivos.isEmpty()) motivos << fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    return motivos.join(QLatin1String("; "));
}

void RetenerMensajeDeArranque(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    const std::lock_guard cerrojo(gCerrojoRetenidos);
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s: needs a graphical display, and none could be opened: %s\n", gPrograma.c_str(),
                     qPrintable(MotivoDelFallo(gRetenidos, mensaje)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    gRetenidos << qFormatLogMessage(tipo, contexto, mensaje);
}

void SoltarMensajesRetenidos() {
    const std::lock_guard cerrojo(gCerrojoRetenidos);
    for (const QString& m : std::as_const(gRetenidos)) std::fprintf(stderr, "%s\n", qPrintable(m));
    gRetenidos.clear();
}

// Once running, a display that goes away (a logout, a restarted X server or
// compositor) makes Qt say so and call exit(), which would destroy what is
// static while the windows and Qt itself still stand. The program ends
// there, with code 1 and Qt's one line; every other message goes on to the
// handler from before.
QtMessageHandler gManejadorAnterior = nullptr;

void TerminarSiSePierdeLaPantalla(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (mensaje.startsWith(QLatin1String("The X11 connection broke")) ||
        mensaje.startsWith(QLatin1String("The Wayland connection broke"))) {
        std::fprintf(stderr, "%s: the display was lost: %s\n", gPrograma.c_str(), qPrintable(mensaje));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (gManejadorAnterior) gManejadorAnterior(tipo, contexto, mensaje);
}

// Run as Qt's application object goes.
void RestaurarManejadorAnterior() {
    qInstallMessageHandler(gManejadorAnterior);
    gManejadorAnterior = nullptr;
}

// ---- The environment ----

// Unless the user names a platform, the program asks for X11: the
// compositor then honours the window's place and its modality (XWayland on
// a Wayland desktop). A Wayland session with no X server at all keeps Qt's
// own choice; QT_QPA_PLATFORM=wayland opts in to the native one.
void ElegirPlataforma() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The desktop's start-up tokens, which Qt takes out of the environment once
// it has read them (DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on
// Wayland).
constexpr std::string_view kTestigosDeInicio[] = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

// The font thread reads environment variables while Qt starts, and the one
// change Qt's start makes to them is the start-up token's removal (checked
// by FuentesAparte). Moved to the end of the environment first, its removal
// shifts no other variable under a reader's feet.
void MoverTestigosDeInicioAlFinal() {
    for (const std::string_view nombre : kTestigosDeInicio) {
        const std::string n(nombre);
        const char* valor = std::getenv(n.c_str());
        if (!valor) continue;
        const std::string copia = valor;
        unsetenv(n.c_str());
        setenv(n.c_str(), copia.c_str(), 1);
    }
}

// ---- The font configuration, read beside Qt's start ----

// Reading the font configuration on a thread of its own relies on nothing
// else changing the environment while the thread reads it: a variable added
// may move the whole list under the reader. What Qt's start runs meanwhile
// includes plugins (a platform theme calls gtk_init, input methods, styles),
// so the assumption is checked, not trusted: the environment is copied
// before the thread starts and compared once it has been joined, and a
// difference is reported.
class FuentesAparte {
public:
    FuentesAparte() : antes_(CopiaDelEntorno()), lista_(environ), hilo_(HiloDeFuentes()) {}

    void EsperarYComprobarEntorno() {
        if (!hilo_.joinable()) return;
        hilo_.join();
        std::vector<std::string> cambios = CambiosDelEntorno(antes_, CopiaDelEntorno());
        if (cambios.empty() && environ != lista_) cambios.emplace_back("the list of variables moved");
        if (cambios.empty()) return;
        std::string lista;
        for (const std::string& c : cambios) lista += (lista.empty() ? "" : ", ") + c;
        std::fprintf(stderr, "%s: the environment changed while the font configuration was read: %s\n",
                     gPrograma.c_str(), lista.c_str());
    }

private:
    // PrepararFuentes on a thread of its own; not joinable when no thread
    // could be started, and Qt then reads the configuration itself.
    static std::jthread HiloDeFuentes() {
        try {
            return std::jthread(&PrepararFuentes);
        } catch (const std::system_error&) {
            return {};
        }
    }

    std::vector<std::string> antes_;
    char** lista_;
    std::jthread hilo_;
};

}  // namespace

std::vector<std::string> CopiaDelEntorno() {
    std::vector<std::string> copia;
    for (char** e = environ; e && *e; ++e) copia.emplace_back(*e);
    return copia;
}

std::vector<std::string> CambiosDelEntorno(const std::vector<std::string>& antes,
                                           const std::vector<std::string>& despues) {
    std::vector<std::string> cambios;
    if (antes == despues) return cambios;
    // Both sorted by name, then walked side by side.
    using Variable = std::pair<std::string_view, std::string_view>;
    const auto porNombre = [](const std::vector<std::string>& entorno) {
        std::vector<Variable> variables;
        variables.reserve(entorno.size());
        for (const std::string_view e : entorno) {
            const std::size_t igual = std::min(e.find('='), e.size());
            variables.emplace_back(e.substr(0, igual), e.substr(std::min(igual + 1, e.size())));
        }
        std::sort(variables.begin(), variables.end());
        return variables;
    };
    const std::vector<Variable> a = porNombre(antes);
    const std::vector<Variable> d = porNombre(despues);
    const auto esTestigo = [](std::string_view nombre) {
        return std::find(std::begin(kTestigosDeInicio), std::end(kTestigosDeInicio), nombre) !=
               std::end(kTestigosDeInicio);
    };
    auto i = a.begin();
    auto j = d.begin();
    while (i != a.end() || j != d.end()) {
        if (j == d.end() || (i != a.end() && i->first < j->first)) {
            if (!esTestigo(i->first)) cambios.push_back(std::string(i->first) + " removed");
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            cambios.push_back(std::string(j->first) + " added");
            ++j;
        } else {
            if (i->second != j->second) cambios.push_back(std::string(i->first) + " changed");
            ++i;
            ++j;
        }
    }
    return cambios;
}

std::unique_ptr<QApplication> ArrancarQt(const char* argv0) {
    // Qt keeps references to its arguments for the whole run.
    static int argc = 1;
    static std::string nombre = argv0 ? argv0 : "ProyectoBrasol";
    static char* argv[] = {nombre.data(), nullptr};
    gPrograma = nombre.substr(nombre.find_last_of('/') + 1);

    // A display that goes away while a request is being written to it would
    // end the program by SIGPIPE, before Qt could report the broken
    // connection; ignored, the write fails and Qt's message ends it.
    std::signal(SIGPIPE, SIG_IGN);
    ElegirPlataforma();
    MoverTestigosDeInicioAlFinal();

    FuentesAparte fuentes;
    const QtMessageHandler anterior = qInstallMessageHandler(&RetenerMensajeDeArranque);
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(anterior);
    SoltarMensajesRetenidos();
    gManejadorAnterior = qInstallMessageHandler(&TerminarSiSePierdeLaPantalla);
    qAddPostRoutine(&RestaurarManejadorAnterior);
    fuentes.EsperarYComprobarEntorno();
    return qt;
}
