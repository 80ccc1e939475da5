// How fast the program starts, in two ways:
//
//  - in this process, on Qt's offscreen platform: building each window from
//    its definition, and decoding the pictures the definitions hold;
//  - the real executable, as a person starts it: from the spawn until its
//    main window is mapped on the X display, and until it has ended after
//    its close box was used. This part needs an X display and is skipped
//    without one: `xvfb-run -a build/bench/bench_arranque`.
//
// Run by hand. The rss_max counters are the high-water mark of the resident
// memory: of this process so far (after the windows have been built), or of
// each run of the program (its average over the runs).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Aplicacion.h"
#include "Imagenes.h"
#include "Recursos.h"
#include "UnidadAcercaDe.h"
#include "UnidadBrasol.h"

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde, Reloj::time_point hasta) {
    return std::chrono::duration<double>(hasta - desde).count();
}

// ru_maxrss is in KiB; the counter shows bytes in powers of 1024.
benchmark::Counter Rss(double kib, benchmark::Counter::Flags f = benchmark::Counter::kDefaults) {
    return {kib * 1024, f, benchmark::Counter::kIs1024};
}

benchmark::Counter RssMaximoPropio() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return Rss(static_cast<double>(uso.ru_maxrss));
}

// ---------------------------------------------------------------------------
// In this process

void BM_VentanaPrincipal(benchmark::State& estado) {
    for (auto _ : estado) {
        FormBrasol = new TFormBrasol(Application);
        FormBrasol->DoCreate();
        delete FormBrasol;
        FormBrasol = nullptr;
        QCoreApplication::processEvents();
    }
    estado.counters["rss_max"] = RssMaximoPropio();
}
BENCHMARK(BM_VentanaPrincipal)->Unit(benchmark::kMillisecond);

void BM_AcercaDe(benchmark::State& estado) {
    for (auto _ : estado) {
        FormAcercaDe = new TFormAcercaDe(Application);
        FormAcercaDe->DoCreate();
        delete FormAcercaDe;
        FormAcercaDe = nullptr;
        QCoreApplication::processEvents();
    }
    estado.counters["rss_max"] = RssMaximoPropio();
}
BENCHMARK(BM_AcercaDe)->Unit(benchmark::kMillisecond);

// Every picture of both windows once; icons at 32 pixels, the side the
// windows load them at.
void BM_DecodificarImagenes(benchmark::State& estado) {
    constexpr std::string_view kJpeg[] = {"formula1.jpg", "formula2.jpg", "formula3.jpg", "formula4.jpg",
                                          "formula5.jpg", "formula6.jpg", "logo.jpg"};
    constexpr std::string_view kIconos[] = {"informacion.ico", "enter.ico", "programa.ico"};
    for (auto _ : estado) {
        for (std::string_view nombre : kJpeg) benchmark::DoNotOptimize(DecodificarJpeg(Recurso(nombre)));
        for (std::string_view nombre : kIconos) benchmark::DoNotOptimize(ImagenDeIcono(Recurso(nombre), 32));
    }
}
BENCHMARK(BM_DecodificarImagenes)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The real executable

// The environment this benchmark was started with, saved before main() sets
// the Qt variables of the in-process part, so that the program runs on the
// real display the way it would from the same shell.
std::vector<std::string> entornoOriginal;

// A started program that is killed and reaped unless it was reaped already,
// so that no failure leaves it behind.
struct Hijo {
    pid_t pid = -1;
    int pidfd = -1;
    ~Hijo() {
        if (pidfd >= 0) close(pidfd);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Windows of other clients can go away at any moment; asking about one then
// is not an error worth ending the benchmark for.
int IgnorarErrorX(Display*, XErrorEvent*) { return 0; }

struct Pantalla {
    Display* d = XOpenDisplay(nullptr);
    ~Pantalla() {
        if (d) XCloseDisplay(d);
    }
};

// The value of a property as bytes (CARDINALs come as longs).
std::string Propiedad(Display* d, Window w, Atom nombre) {
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* datos = nullptr;
    if (XGetWindowProperty(d, w, nombre, 0, 64, False, AnyPropertyType, &tipo, &formato, &n, &resto, &datos) !=
            Success ||
        !datos)
        return {};
    const std::size_t tamano = formato == 32 ? n * sizeof(long) : formato == 16 ? n * sizeof(short) : n;
    std::string valor(reinterpret_cast<const char*>(datos), tamano);
    XFree(datos);
    return valor;
}

bool EsLaVentana(Display* d, Window w, pid_t pid) {
    static const Atom kPid = XInternAtom(d, "_NET_WM_PID", False);
    if (Propiedad(d, w, XA_WM_NAME) != "Brasol") return false;
    const std::string p = Propiedad(d, w, kPid);
    long valor = 0;
    if (p.size() != sizeof valor) return false;
    std::memcpy(&valor, p.data(), sizeof valor);
    return valor == pid;
}

// The window "Brasol" of that process, once mapped; 0 if the program ended
// first or nothing came within the time allowed. The root's substructure
// events must be selected before the program starts. With a window manager
// what is mapped on the root is the frame, so its children are looked at too.
Window EsperarVentana(Display* d, const Hijo& hijo, int segundos) {
    const auto limite = Reloj::now() + std::chrono::seconds(segundos);
    while (Reloj::now() < limite) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != MapNotify) continue;
            const Window w = ev.xmap.window;
            if (EsLaVentana(d, w, hijo.pid)) return w;
            Window raiz = 0, padre = 0, *hijas = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(d, w, &raiz, &padre, &hijas, &n)) continue;
            Window hallada = 0;
            for (unsigned int i = 0; i < n && !hallada; ++i)
                if (EsLaVentana(d, hijas[i], hijo.pid)) hallada = hijas[i];
            if (hijas) XFree(hijas);
            if (hallada) return hallada;
        }
        pollfd fds[] = {{ConnectionNumber(d), POLLIN, 0}, {hijo.pidfd, POLLIN, 0}};
        if (poll(fds, 2, 100) > 0 && (fds[1].revents & POLLIN)) return 0;
    }
    return 0;
}

// What a window manager sends when the close box is clicked.
void PedirCierre(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

// One start of a program: from the spawn until its window "Brasol" is
// mapped, and until it has ended after the close box was used; in seconds.
// Empty `error` when all went well.
struct Vuelta {
    double ventana = 0, fin = 0;
    long rss = 0;  // KiB
    rusage uso{};  // of the whole run
    std::string error;
};

Vuelta UnaVuelta(Display* d, char* const argumentos[], char* const entorno[], int segundos = 20) {
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Vuelta v;
    XSync(d, True);  // forget the events of the previous run
    Hijo hijo;
    const auto inicio = Reloj::now();
    const int fallo = posix_spawnp(&hijo.pid, argumentos[0], &acciones, nullptr, argumentos, entorno);
    posix_spawn_file_actions_destroy(&acciones);
    if (fallo != 0) {
        hijo.pid = -1;
        v.error = "cannot start the program";
        return v;
    }
    // Through syscall(): the C++ declaration in glibc's <sys/pidfd.h> lacks extern "C".
    hijo.pidfd = static_cast<int>(syscall(SYS_pidfd_open, hijo.pid, 0));
    if (hijo.pidfd < 0) {
        v.error = "pidfd_open failed";
        return v;
    }
    const Window ventana = EsperarVentana(d, hijo, segundos);
    const auto mostrada = Reloj::now();
    if (!ventana) {
        v.error = "the main window was not shown";
        return v;
    }
    PedirCierre(d, ventana);
    pollfd fd{hijo.pidfd, POLLIN, 0};
    if (poll(&fd, 1, segundos * 1000) != 1) {
        v.error = "the program did not end after its window was closed";
        return v;
    }
    const auto fin = Reloj::now();
    int situacion = 0;
    rusage uso{};
    wait4(hijo.pid, &situacion, 0, &uso);
    hijo.pid = -1;
    if (!WIFEXITED(situacion) || WEXITSTATUS(situacion) != 0) {
        v.error = "the program did not end with exit code 0";
        return v;
    }
    v.ventana = Segundos(inicio, mostrada);
    v.fin = Segundos(inicio, fin);
    v.rss = uso.ru_maxrss;
    v.uso = uso;
    return v;
}

std::vector<char*> Punteros(std::vector<std::string>& textos) {
    std::vector<char*> p;
    for (std::string& t : textos) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

enum class Hasta { Ventana, Fin };

void MedirPrograma(benchmark::State& estado, Hasta hasta) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        estado.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    Pantalla pantalla;
    Display* d = pantalla.d;
    if (!d) {
        estado.SkipWithError("cannot open the X display");
        return;
    }
    XSetErrorHandler(IgnorarErrorX);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);

    std::vector<char*> entorno = Punteros(entornoOriginal);
    char programa[] = BRASOL_PROGRAMA;
    char* argumentos[] = {programa, nullptr};
    double cierre = 0, rss = 0;
    for (auto _ : estado) {
        const Vuelta v = UnaVuelta(d, argumentos, entorno.data());
        if (!v.error.empty()) {
            estado.SkipWithError(v.error.c_str());
            break;
        }
        estado.SetIterationTime(hasta == Hasta::Ventana ? v.ventana : v.fin);
        cierre += (v.fin - v.ventana) * 1e3;
        rss += static_cast<double>(v.rss);
    }
    if (hasta == Hasta::Fin)
        estado.counters["cierre_ms"] = benchmark::Counter(cierre, benchmark::Counter::kAvgIterations);
    estado.counters["rss_max"] = Rss(rss, benchmark::Counter::kAvgIterations);
}

// From the spawn until the main window is mapped.
void BM_ProgramaHastaVentana(benchmark::State& estado) { MedirPrograma(estado, Hasta::Ventana); }
// From the spawn until the process has ended, its window closed as soon as
// it was mapped; cierre_ms is the part after the close was asked for.
void BM_ProgramaHastaFin(benchmark::State& estado) { MedirPrograma(estado, Hasta::Fin); }
BENCHMARK(BM_ProgramaHastaVentana)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramaHastaFin)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Beside a bare Qt window

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string CargaDelSistema() {
    std::string carga;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char linea[128] = {};
        if (std::fgets(linea, sizeof linea, f)) carga = linea;
        std::fclose(f);
    }
    while (!carga.empty() && carga.back() == '\n') carga.pop_back();
    return carga;
}

// The program, the bare Qt window and any other builds of the program given,
// each started at 100 % and at 200 % in every round, in a shuffled order, the
// time to the window's map taken from outside. Prints for each the median,
// and its time over the bare window's in the same round and ratio, as a
// median over the rounds.
int FrenteAQt(int rondas, std::vector<std::string> programas) {
    Pantalla pantalla;
    Display* d = pantalla.d;
    if (!d) {
        std::fprintf(stderr, "cannot open the X display (run under xvfb-run)\n");
        return 1;
    }
    XSetErrorHandler(IgnorarErrorX);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    programas.insert(programas.begin(), {BRASOL_PROGRAMA, BRASOL_VENTANA_QT});
    const std::vector<std::string> escalas = {"1", "2"};
    struct Caso {
        std::size_t programa, escala;
    };
    std::vector<Caso> casos;
    for (std::size_t p = 0; p < programas.size(); ++p)
        for (std::size_t e = 0; e < escalas.size(); ++e) casos.push_back({p, e});
    // tiempos[caso][ronda], in milliseconds
    std::vector<std::vector<double>> tiempos(casos.size());
    std::mt19937 azar(std::random_device{}());
    const std::string cargaAntes = CargaDelSistema();
    for (int ronda = 0; ronda < rondas; ++ronda) {
        std::vector<std::size_t> orden(casos.size());
        for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
        std::shuffle(orden.begin(), orden.end(), azar);
        for (std::size_t i : orden) {
            std::vector<std::string> entorno;
            for (const std::string& v : entornoOriginal)
                if (!v.starts_with("QT_SCALE_FACTOR=")) entorno.push_back(v);
            entorno.push_back("QT_SCALE_FACTOR=" + escalas[casos[i].escala]);
            std::vector<std::string> argumentos = {programas[casos[i].programa]};
            std::vector<char*> a = Punteros(argumentos), e = Punteros(entorno);
            const Vuelta v = UnaVuelta(d, a.data(), e.data());
            if (!v.error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argumentos[0].c_str(), v.error.c_str());
                return 1;
            }
            tiempos[i].push_back(v.ventana * 1e3);
        }
    }
    std::printf("%d shuffled rounds; load average before: %s, after: %s\n", rondas, cargaAntes.c_str(),
                CargaDelSistema().c_str());
    std::printf("%-50s %6s %12s %16s\n", "program", "scale", "median ms", "x bare Qt (med)");
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const std::size_t qt = casos[i].escala + escalas.size();  // the bare window's case at this scale
        std::vector<double> cocientes;
        for (std::size_t r = 0; r < tiempos[i].size(); ++r) cocientes.push_back(tiempos[i][r] / tiempos[qt][r]);
        std::printf("%-50s %5s%% %12.1f %16.3f\n", programas[casos[i].programa].c_str(),
                    escalas[casos[i].escala] == "1" ? "100" : "200", Mediana(tiempos[i]), Mediana(cocientes));
    }
    return 0;
}

// Starts the command once, closes its window as soon as it is mapped and
// waits for its end, allowing two minutes for each (a program under
// valgrind is slow). For the instruction count of scripts/instrucciones-arranque.sh.
int UnaVez(char** argumentos) {
    Pantalla pantalla;
    if (!pantalla.d) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnorarErrorX);
    XSelectInput(pantalla.d, DefaultRootWindow(pantalla.d), SubstructureNotifyMask);
    std::vector<char*> entorno = Punteros(entornoOriginal);
    const Vuelta v = UnaVuelta(pantalla.d, argumentos, entorno.data(), 120);
    if (!v.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argumentos[0], v.error.c_str());
        return 1;
    }
    const auto ms = [](timeval t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    std::printf(
        "window mapped after %.1f ms, ended after %.1f ms; user %.1f ms, system %.1f ms, "
        "%ld minor and %ld major faults, %ld voluntary and %ld involuntary switches\n",
        v.ventana * 1e3, v.fin * 1e3, ms(v.uso.ru_utime), ms(v.uso.ru_stime), v.uso.ru_minflt, v.uso.ru_majflt,
        v.uso.ru_nvcsw, v.uso.ru_nivcsw);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (char** v = environ; *v; ++v) entornoOriginal.emplace_back(*v);
    // bench_arranque --frente-a-qt [ROUNDS [OTHER_BUILD...]]
    if (argc >= 2 && std::strcmp(argv[1], "--frente-a-qt") == 0)
        return FrenteAQt(argc >= 3 ? std::atoi(argv[2]) : 20,
                         std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
    // bench_arranque --una-vez COMMAND...
    if (argc >= 3 && std::strcmp(argv[1], "--una-vez") == 0) return UnaVez(argv + 2);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Keeps the accessibility bridge from starting a bus of its own.
    setenv("QT_ACCESSIBILITY", "0", 1);
    TApplication::Arrancar(argv[0]);

    benchmark::RunSpecifiedBenchmarks();

    TApplication::Apagar();
    benchmark::Shutdown();
    return 0;
}
