#include "Formularios.h"

#include "ControlesEstandar.h"
#include "Excepciones.h"
#include "Guarda.h"
#include "Texto.h"
#include "qt/NombresAccesibles.h"
#include "qt/WidgetsQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

TForm* gPrincipal = nullptr;

}  // namespace

TForm::TForm(TComponent*) : TWinControl("", nullptr, new QtVentana) {
    ShowHint = false;
    Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm() {
    if (gPrincipal == this) gPrincipal = nullptr;
    QWidget* w = Widget();
    controles_.clear();
    delete w;
}

void TForm::SetCaption(const std::string& titulo) {
    titulo_ = titulo;
    Widget()->setWindowTitle(DesdeAnsi(titulo));
}

void TForm::AjustarVentana(int anchoCliente, int altoCliente, bool centrar) {
    Widget()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Widget()->setFixedSize(anchoCliente, altoCliente);
    centrar_ = centrar;
}

void TForm::SetIcon(const QIcon& icono) { Widget()->setWindowIcon(icono); }

TControl* TForm::FindComponent(const std::string& nombre) const {
    for (const auto& c : controles_)
        if (c->Name() == nombre) return c.get();
    return nullptr;
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::Show() {
    if (!mostradaAntes_ && centrar_) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect zona = s->availableGeometry();
            Widget()->move(zona.center() - QPoint(Widget()->width() / 2, Widget()->height() / 2));
        }
    }
    const bool primera = !mostradaAntes_;
    mostradaAntes_ = true;
    DarDueno();
    Widget()->show();
    if (primera && !Widget()->focusWidget()) {
        const auto cadena = CadenaTabulacion();
        if (!cadena.empty()) cadena.front()->SetFocus();
    }
    // A window with nothing to focus (a box of texts) takes the focus
    // itself: the keys reach it, and a screen reader, told that it has the
    // focus, reads its title and its texts.
    if (!Widget()->focusWidget() || Widget()->focusWidget() == Widget()) {
        LeerPorSusTextos(Widget());
        Widget()->setFocusPolicy(Qt::StrongFocus);
        Widget()->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TForm::Hide() { Widget()->hide(); }
void TForm::Close() { Widget()->close(); }

void TForm::HacerPrincipal() {
    principal_ = true;
    gPrincipal = this;
}

// Every desktop toolkit makes a box shown modally over its application a
// dialog owned by the window below: the window manager keeps it above that
// window, gives it no taskbar entry of its own and minimises the two
// together, so it can never hide behind the window it blocks.
void TForm::PrepararModal() {
    QWidget* w = Widget();
    if (w->windowType() != Qt::Dialog) w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
    QWidget* dueno = QApplication::activeWindow();
    if ((!dueno || dueno == w) && gPrincipal && gPrincipal != this) dueno = gPrincipal->Widget();
    dueno_ = dueno && dueno != w ? dueno->window() : nullptr;
}

// The owner is given to the native window, which exists only once the
// window has been placed: made earlier, Qt would place the client area
// where the whole frame belongs.
void TForm::DarDueno() {
    if (!dueno_) return;
    Widget()->winId();
    if (QWindow* propia = Widget()->windowHandle()) propia->setTransientParent(dueno_->windowHandle());
}

int TForm::ShowModal() {
    if (Widget()->isVisible()) throw Exception("Cannot make a visible window modal");
    PrepararModal();
    QEventLoop bucle;
    bucleModal_ = &bucle;
    Show();
    // Asked for as well as shown: a window manager may leave the focus on
    // the window that was active, which the box then blocks.
    Widget()->raise();
    Widget()->activateWindow();
    bucle.exec(QEventLoop::DialogExec);
    bucleModal_ = nullptr;
    dueno_ = nullptr;
    return mrCancel;
}

void TForm::AlCerrar() {
    if (principal_) PedirFin();
}

void TForm::AlOcultar() {
    if (bucleModal_) bucleModal_->quit();
}

namespace {

void RecorrerTabulacion(const TWinControl* w, std::vector<TControl*>& salida) {
    std::vector<TControl*> hijos = w->Controls();
    std::stable_sort(hijos.begin(), hijos.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    for (TControl* h : hijos) {
        if (h->TabOrder < 0) continue;
        if (auto* contenedor = dynamic_cast<TWinControl*>(h)) RecorrerTabulacion(contenedor, salida);
        else salida.push_back(h);
    }
}

}  // namespace

std::vector<TControl*> TForm::CadenaTabulacion() const {
    std::vector<TControl*> todos;
    RecorrerTabulacion(this, todos);
    std::vector<TControl*> cadena;
    for (TControl* c : todos)
        if (c->TabStop() && c->CanFocus()) cadena.push_back(c);
    return cadena;
}

TControl* TForm::ActiveControl() const {
    QWidget* foco = Widget()->focusWidget();
    TControl* c = foco ? ControlDe(foco) : nullptr;
    return c && c->Form() == this ? c : nullptr;
}

void TForm::MoverFoco(bool siguiente) {
    std::vector<TControl*> todos;
    RecorrerTabulacion(this, todos);
    if (todos.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(todos.size());
    std::ptrdiff_t i = std::find(todos.begin(), todos.end(), ActiveControl()) - todos.begin();
    if (i == n) i = siguiente ? n - 1 : 0;
    for (std::ptrdiff_t paso = 1; paso <= n; ++paso) {
        const std::ptrdiff_t j = ((i + (siguiente ? paso : -paso)) % n + n) % n;
        TControl* c = todos[static_cast<std::size_t>(j)];
        if (c->TabStop() && c->CanFocus()) {
            c->Widget()->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

TButton* TForm::BotonConAcelerador(char letra) const {
    const char mayuscula = QChar::fromLatin1(letra).toUpper().toLatin1();
    if (mayuscula == 0) return nullptr;
    for (const auto& c : controles_)
        if (auto* b = dynamic_cast<TButton*>(c.get()); b && b->Acelerador() == mayuscula && b->CanFocus()) return b;
    return nullptr;
}

bool TForm::UsuarioAyuda() {
    if (!OnAyuda) return false;
    Proteger([this] { OnAyuda(this); });
    return true;
}

bool TForm::UsuarioAcelerador(char letra) {
    TButton* b = BotonConAcelerador(letra);
    if (b) b->Click();
    return b != nullptr;
}
