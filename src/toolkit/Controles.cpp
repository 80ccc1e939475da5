#include "Controles.h"

#include "Aplicacion.h"
#include "Excepciones.h"
#include "Texto.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

QHash<const QWidget*, TControl*>& Registro() {
    static QHash<const QWidget*, TControl*> registro;
    return registro;
}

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

QWidget* WidgetPadre(TWinControl* padre) { return padre ? padre->Widget() : nullptr; }

// ---- The Qt widgets behind the controls ----

class QtVentana : public QWidget {
public:
    explicit QtVentana(TForm* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        form_->AlCerrar();
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        if (!e->spontaneous()) form_->AlOcultar();
    }
    // Tab and Shift+Tab follow the window's own tab order.
    bool focusNextPrevChild(bool siguiente) override {
        form_->MoverFoco(siguiente);
        return true;
    }
    // Keys that the focused control did not take: a plain letter presses
    // the button that has it as accelerator.
    void keyPressEvent(QKeyEvent* e) override {
        const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (m == Qt::NoModifier && e->text().size() == 1) {
            if (TButton* b = form_->BotonConAcelerador(CaracterAnsi(e->text().at(0)))) {
                b->Click();
                return;
            }
        }
        QWidget::keyPressEvent(e);
    }

private:
    TForm* form_;
};

class QtEdicion : public QLineEdit {
public:
    QtEdicion(TEdit* c, QWidget* padre) : QLineEdit(padre), c_(c) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        char key = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
        else if (e->key() == Qt::Key_Escape) key = 27;
        else if (e->key() == Qt::Key_Backspace) key = 8;
        else if (e->text().size() == 1) key = CaracterAnsi(e->text().at(0));
        if (key != 0 && !c_->UsuarioKeyPress(key)) return;
        QLineEdit::keyPressEvent(e);
    }

private:
    TEdit* c_;
};

class QtBoton : public QPushButton {
public:
    QtBoton(TButton* c, QWidget* padre) : QPushButton(padre), c_(c) {
        setAutoDefault(false);
        setDefault(false);
        connect(this, &QPushButton::clicked, this, [this] { c_->UsuarioClick(); });
    }

protected:
    bool event(QEvent* e) override {
        // Alt+letter presses the button at once, like a plain click.
        if (e->type() == QEvent::Shortcut) {
            if (isVisible() && isEnabled()) c_->Click();
            return true;
        }
        return QPushButton::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
            c_->Click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }

private:
    TButton* c_;
};

class QtRadio : public QRadioButton {
public:
    QtRadio(TRadioButton* c, QWidget* padre) : QRadioButton(padre), c_(c) {
        setAutoExclusive(false);
        connect(this, &QRadioButton::clicked, this, [this] { c_->UsuarioMarca(); });
    }

protected:
    // The checked state belongs to the control: a click never unchecks.
    void nextCheckState() override {}
    // The whole control takes the click, not only the circle and the text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: c_->UsuarioFlecha(false); return;
        case Qt::Key_Down:
        case Qt::Key_Right: c_->UsuarioFlecha(true); return;
        default: QRadioButton::keyPressEvent(e);
        }
    }

private:
    TRadioButton* c_;
};

class QtForma : public QWidget {
public:
    explicit QtForma(QWidget* padre) : QWidget(padre) {}
    TColor relleno = clWhite;
    TColor lapiz = clBlack;
    int ancho = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ResolverColor(lapiz));
        p.fillRect(rect().adjusted(ancho, ancho, -ancho, -ancho), ResolverColor(relleno));
    }
};

class QtImagen : public QWidget {
public:
    QtImagen(TImage* c, QWidget* padre) : QWidget(padre), c_(c) {}
    QImage imagen;

protected:
    void paintEvent(QPaintEvent*) override {
        if (imagen.isNull()) return;
        QPainter p(this);
        p.drawImage(QPoint(0, 0), imagen);
    }
    void mousePressEvent(QMouseEvent* e) override { pulsado_ = e->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool dentro = rect().contains(e->position().toPoint());
        if (e->button() == Qt::LeftButton && pulsado_ && dentro) c_->UsuarioClick();
        pulsado_ = false;
    }

private:
    TImage* c_;
    bool pulsado_ = false;
};

// Mouse-move events reach the control under the pointer, which passes them
// on to its handler. A move that a control does not take goes on to its
// container, never to a sibling underneath.
class FiltroMovimiento : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            auto* w = static_cast<QWidget*>(o);
            if (TControl* c = Registro().value(w)) {
                auto* m = static_cast<QMouseEvent*>(e);
                const QPoint pos = m->position().toPoint();
                c->UsuarioMouseMove(EstadoDe(m->modifiers(), m->buttons()), pos.x(), pos.y());
            }
        }
        return false;
    }
};

FiltroMovimiento* Movimiento() {
    static auto* filtro = new FiltroMovimiento(qApp);
    return filtro;
}

}  // namespace

// ---- TControl ----

TControl::TControl(const std::string& nombre, TWinControl* padre, QWidget* widget)
    : nombre_(nombre), padre_(padre), widget_(widget) {
    if (!nombre.empty()) widget_->setObjectName(QString::fromStdString(nombre));
    // Moves are tracked everywhere so that a control over another takes the
    // pointer's events there, and so that hints can follow the pointer.
    widget_->setMouseTracking(true);
    widget_->installEventFilter(Movimiento());
    widget_->setFocusPolicy(Qt::NoFocus);
    Registro().insert(widget_, this);
    if (padre_) padre_->Agregar(this);
}

TControl::~TControl() { Registro().remove(widget_); }

TControl* ControlDe(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (TControl* c = Registro().value(w)) return c;
    return nullptr;
}

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->padre_) c = c->padre_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (!c->Visible()) return false;
    return true;
}

bool TControl::EfectivoShowHint() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (c->ShowHint) return *c->ShowHint;
    return false;
}

std::string TControl::TextoHint() const {
    for (const TControl* c = this; c; c = c->padre_)
        if (!c->Hint.empty()) return c->Hint;
    return {};
}

bool TControl::CanFocus() const { return Showing() && widget_->isEnabled(); }
bool TControl::Focused() const { return widget_->hasFocus(); }

void TControl::SetFocus() {
    // An entry field selects its text when the focus arrives from code or
    // by Tab, so that typing replaces it.
    widget_->setFocus(dynamic_cast<const TEdit*>(this) ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void TControl::SetFont(const QFont& fuente, TColor color) {
    widget_->setFont(fuente);
    SetFontColor(color);
}

void TControl::SetFontColor(TColor color) {
    colorFuente_ = color;
    QPalette p = widget_->palette();
    const QColor c = ResolverColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget_->setPalette(p);
    widget_->update();
}

void TControl::SetColor(TColor color) {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, ResolverColor(color));
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

void TControl::UsuarioClick() {
    if (OnClick) Proteger([this] { OnClick(this); });
}

void TControl::UsuarioMouseMove(TShiftState estado, int x, int y) {
    if (OnMouseMove) Proteger([&] { OnMouseMove(this, estado, x, y); });
}

// ---- TLabel ----

TLabel::TLabel(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QLabel(WidgetPadre(padre))) {
    auto* l = static_cast<QLabel*>(Widget());
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, 0, 0, 0);
}

void TLabel::SetCaption(const std::string& texto) {
    texto_ = texto;
    static_cast<QLabel*>(Widget())->setText(DesdeAnsi(texto));
    Ajustar();
}

void TLabel::Ajustar() {
    const QFontMetrics m(Widget()->font());
    const int ancho = m.horizontalAdvance(DesdeAnsi(texto_));
    Widget()->resize(std::max(ancho, 1), std::max(Widget()->height(), m.height()));
}

// ---- TEdit ----

TEdit::TEdit(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtEdicion(this, WidgetPadre(padre))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // Typing is not limited: Qt's default would stop at 32767 characters.
    static_cast<QLineEdit*>(Widget())->setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const { return HaciaAnsi(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(const std::string& texto) { static_cast<QLineEdit*>(Widget())->setText(DesdeAnsi(texto)); }

bool TEdit::UsuarioKeyPress(char& key) {
    if (OnKeyPress) Proteger([&] { OnKeyPress(this, key); });
    return key != 0;
}

// ---- TButton ----

TButton::TButton(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtBoton(this, WidgetPadre(padre))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TButton::SetCaption(const std::string& texto) {
    texto_ = texto;
    static_cast<QPushButton*>(Widget())->setText(DesdeAnsi(texto));
}

char TButton::Acelerador() const {
    for (std::size_t i = 0; i + 1 < texto_.size(); ++i) {
        if (texto_[i] == '&') {
            if (texto_[i + 1] == '&') {
                ++i;
                continue;
            }
            return QChar::fromLatin1(texto_[i + 1]).toUpper().toLatin1();
        }
    }
    return 0;
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtRadio(this, WidgetPadre(padre))) {
    static_cast<QRadioButton*>(Widget())->setCheckable(true);
    AplicarEstado();
}

void TRadioButton::SetCaption(const std::string& texto) {
    texto_ = texto;
    static_cast<QRadioButton*>(Widget())->setText(DesdeAnsi(texto));
}

void TRadioButton::AplicarEstado() {
    static_cast<QRadioButton*>(Widget())->setChecked(marcado_);
    // A radio button is a tab stop exactly while it is checked; an
    // unchecked one still takes the focus when clicked.
    Widget()->setFocusPolicy(marcado_ ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::MarcarSinEventos(bool marcado) {
    if (marcado && Parent()) {
        for (TControl* h : Parent()->Controls())
            if (auto* r = dynamic_cast<TRadioButton*>(h); r && r != this && r->marcado_) {
                r->marcado_ = false;
                r->AplicarEstado();
            }
    }
    marcado_ = marcado;
    AplicarEstado();
}

void TRadioButton::SetChecked(bool marcado) {
    if (marcado == marcado_) return;
    MarcarSinEventos(marcado);
    if (marcado && OnClick) OnClick(this);
}

void TRadioButton::UsuarioMarca() {
    if (marcado_) return;
    Proteger([this] { SetChecked(true); });
}

void TRadioButton::UsuarioFlecha(bool siguiente) {
    if (!Parent()) return;
    std::vector<TRadioButton*> grupo;
    for (TControl* h : Parent()->Controls())
        if (auto* r = dynamic_cast<TRadioButton*>(h); r && (r == this || r->CanFocus())) grupo.push_back(r);
    if (grupo.size() < 2) return;
    auto it = std::find(grupo.begin(), grupo.end(), this);
    const auto n = static_cast<std::ptrdiff_t>(grupo.size());
    std::ptrdiff_t i = it - grupo.begin();
    i = (i + (siguiente ? 1 : n - 1)) % n;
    TRadioButton* destino = grupo[static_cast<std::size_t>(i)];
    destino->SetFocus();
    destino->UsuarioMarca();
}

// ---- Containers, shapes, pictures, bar ----

TGroupBox::TGroupBox(const std::string& nombre, TWinControl* padre)
    : TWinControl(nombre, padre, new QGroupBox(WidgetPadre(padre))) {}

void TGroupBox::SetCaption(const std::string& texto) { static_cast<QGroupBox*>(Widget())->setTitle(DesdeAnsi(texto)); }

TPanel::TPanel(const std::string& nombre, TWinControl* padre)
    : TWinControl(nombre, padre, new QFrame(WidgetPadre(padre))) {
    auto* f = static_cast<QFrame*>(Widget());
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(1);
}

TShape::TShape(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtForma(WidgetPadre(padre))) {}

void TShape::SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz) {
    auto* f = static_cast<QtForma*>(Widget());
    f->relleno = relleno;
    f->lapiz = lapiz;
    f->ancho = anchoLapiz;
    f->update();
}

TImage::TImage(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtImagen(this, WidgetPadre(padre))) {}

void TImage::SetPicture(const QImage& imagen) {
    static_cast<QtImagen*>(Widget())->imagen = imagen;
    Widget()->update();
}

const QImage& TImage::Picture() const { return static_cast<QtImagen*>(Widget())->imagen; }

TProgressBar::TProgressBar(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QProgressBar(WidgetPadre(padre))) {
    auto* b = static_cast<QProgressBar*>(Widget());
    b->setTextVisible(false);
    b->setRange(0, 100);
    b->setValue(0);
}

int TProgressBar::Min() const { return static_cast<QProgressBar*>(Widget())->minimum(); }
int TProgressBar::Max() const { return static_cast<QProgressBar*>(Widget())->maximum(); }
int TProgressBar::Position() const { return static_cast<QProgressBar*>(Widget())->value(); }
void TProgressBar::SetMin(int valor) { static_cast<QProgressBar*>(Widget())->setMinimum(valor); }
void TProgressBar::SetMax(int valor) {
    auto* b = static_cast<QProgressBar*>(Widget());
    const int posicion = b->value();
    b->setMaximum(valor);
    // Qt resets a value outside the new range; the bar keeps it, clamped.
    b->setValue(std::clamp(posicion, b->minimum(), valor));
}
void TProgressBar::SetPosition(int valor) {
    auto* b = static_cast<QProgressBar*>(Widget());
    b->setValue(std::clamp(valor, b->minimum(), b->maximum()));
}

// ---- TForm ----

TForm::TForm(TComponent*) : TWinControl("", nullptr, new QtVentana(this)) {
    ShowHint = false;
    Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm() {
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

TControl* TForm::Crear(ClaseControl clase, const std::string& nombre, TWinControl* padre) {
    std::unique_ptr<TControl> c;
    switch (clase) {
    case ClaseControl::Label: c = std::make_unique<TLabel>(nombre, padre); break;
    case ClaseControl::Edit: c = std::make_unique<TEdit>(nombre, padre); break;
    case ClaseControl::Button: c = std::make_unique<TButton>(nombre, padre); break;
    case ClaseControl::RadioButton: c = std::make_unique<TRadioButton>(nombre, padre); break;
    case ClaseControl::GroupBox: c = std::make_unique<TGroupBox>(nombre, padre); break;
    case ClaseControl::Shape: c = std::make_unique<TShape>(nombre, padre); break;
    case ClaseControl::Image: c = std::make_unique<TImage>(nombre, padre); break;
    case ClaseControl::Panel: c = std::make_unique<TPanel>(nombre, padre); break;
    case ClaseControl::ProgressBar: c = std::make_unique<TProgressBar>(nombre, padre); break;
    }
    controles_.push_back(std::move(c));
    return controles_.back().get();
}

TWinControl* TForm::Contenedor(const char* nombre) {
    if (!nombre) return this;
    if (auto* w = dynamic_cast<TWinControl*>(FindComponent(nombre))) return w;
    throw Exception(std::string("Unknown container ") + nombre);
}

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
    Widget()->show();
    if (primera && !Widget()->focusWidget()) {
        const auto cadena = CadenaTabulacion();
        if (!cadena.empty()) cadena.front()->SetFocus();
    }
}

void TForm::Hide() { Widget()->hide(); }
void TForm::Close() { Widget()->close(); }

int TForm::ShowModal() {
    if (Widget()->isVisible()) throw Exception("Cannot make a visible window modal");
    Widget()->setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    bucleModal_ = &bucle;
    Show();
    bucle.exec(QEventLoop::DialogExec);
    bucleModal_ = nullptr;
    return mrCancel;
}

void TForm::AlCerrar() {
    if (Application && Application->MainForm() == this) Application->Terminate();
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
