#include "FiltroX11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The part of an XInput 2 device event (a button press or release) that
// tells where it goes; the first 32 bytes of a generic event reach the
// program as the server sent them. Declared here rather than taken from
// xcb's XInput header, which Debian ships only with the library it
// belongs to: the layout is checked below instead.
struct EventoXI2 {
    std::uint8_t tipoX;  // XCB_GE_GENERIC
    std::uint8_t extension;
    std::uint16_t secuencia;
    std::uint32_t largo;
    std::uint16_t tipo;
    std::uint16_t dispositivo;
    std::uint32_t tiempo;
    std::uint32_t detalle;
    std::uint32_t raiz;
    std::uint32_t ventana;
};
constexpr std::uint16_t kXIPulsado = 4;
constexpr std::uint16_t kXISoltado = 5;

// The head every generic event has, as xcb declares it, ...
static_assert(offsetof(EventoXI2, tipoX) == offsetof(xcb_ge_generic_event_t, response_type));
static_assert(offsetof(EventoXI2, extension) == offsetof(xcb_ge_generic_event_t, extension));
static_assert(offsetof(EventoXI2, secuencia) == offsetof(xcb_ge_generic_event_t, sequence));
static_assert(offsetof(EventoXI2, largo) == offsetof(xcb_ge_generic_event_t, length));
static_assert(offsetof(EventoXI2, tipo) == offsetof(xcb_ge_generic_event_t, event_type));
// ... then a device event's fields where the XInput 2 protocol puts them
// (its xXIDeviceEvent: device, time, detail, root, event window), all of
// them before the sequence number that xcb adds after the 32 bytes.
static_assert(offsetof(EventoXI2, dispositivo) == 10 && offsetof(EventoXI2, tiempo) == 12);
static_assert(offsetof(EventoXI2, detalle) == 16 && offsetof(EventoXI2, raiz) == 20);
static_assert(offsetof(EventoXI2, ventana) == 24);
static_assert(sizeof(EventoXI2) <= offsetof(xcb_ge_generic_event_t, full_sequence));

// A press on a window that a modal box blocks changes nothing there, as Qt
// makes it, but before that Qt asks for that window to be activated; the
// box being its transient, Qt moves the X keyboard focus to that window
// itself, past the window manager, and on hearing of it asks the window
// manager to give the focus back to the box. The box loses the focus for a
// moment, which the program tells assistive technology of, and where it
// ends rests on the order in which the requests reach the X server, which a
// burst of presses (a screen reader's synthesised click, sent again when
// the first seemed lost) leaves to chance. Such presses and their releases
// do not reach Qt; the window manager still sees them, and gives the box
// the focus when the blocked window is clicked.
class FiltroDeBloqueadas : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        const QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || tipo != "xcb_generic_event_t") return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
        xcb_window_t ventana = XCB_NONE;
        switch (evento->response_type & 0x7F) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: ventana = static_cast<const xcb_button_press_event_t*>(mensaje)->event; break;
        case XCB_GE_GENERIC: {
            const auto* xi = static_cast<const EventoXI2*>(mensaje);
            if (xi->extension == OpcodeXInput() && (xi->tipo == kXIPulsado || xi->tipo == kXISoltado))
                ventana = xi->ventana;
            break;
        }
        default: break;
        }
        return ventana != XCB_NONE && Bloqueada(ventana, modal);
    }

private:
    // The XInput extension's number on this display, asked for once, the
    // first time a modal box is shown; 0 if it has none.
    std::uint8_t OpcodeXInput() {
        if (!opcode_) {
            opcode_ = 0;
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* conexion = x11 ? x11->connection() : nullptr;
            static constexpr char kNombre[] = "XInputExtension";
            if (conexion) {
                xcb_query_extension_reply_t* r = xcb_query_extension_reply(
                    conexion, xcb_query_extension(conexion, sizeof kNombre - 1, kNombre), nullptr);
                if (r && r->present) opcode_ = r->major_opcode;
                std::free(r);
            }
        }
        return *opcode_;
    }

    static bool Bloqueada(xcb_window_t ventana, const QWindow* modal) {
        for (const QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || w->winId() != ventana) continue;
            return w != modal && !modal->isAncestorOf(w) && w->type() != Qt::ToolTip && w->type() != Qt::Popup;
        }
        return false;
    }

    std::optional<std::uint8_t> opcode_;
};

}  // namespace

void FiltrarPulsacionesBloqueadas() {
    static bool instalado = false;
    if (instalado || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    instalado = true;
    // Qt does not own a native filter; this one lives to the end of the
    // program, and its destructor does nothing once the application is gone.
    static FiltroDeBloqueadas filtro;
    qApp->installNativeEventFilter(&filtro);
}
