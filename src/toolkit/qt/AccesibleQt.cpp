#include "AccesibleQt.h"

#include "NombresAccesibles.h"
#include "WidgetsQt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

bool SinHijos(const QWidget* w) { return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty(); }

// The group a radio button belongs to for assistive technology when it is
// not its container: a group box that holds no controls, over whose frame
// the button is placed. The person who sees the box around the buttons
// hears them as its contents too.
const QGroupBox* GrupoAdoptivo(const QWidget* w) {
    if (!dynamic_cast<const QtRadio*>(w) || !w->parentWidget()) return nullptr;
    for (const QObject* o : w->parentWidget()->children()) {
        const auto* g = qobject_cast<const QGroupBox*>(o);
        if (g && !g->isWindow() && SinHijos(g) && g->geometry().contains(w->geometry())) return g;
    }
    return nullptr;
}

// The children that assistive technology sees: the widget's own, without
// the decorative ones and the radio buttons that a group box adopted, and
// for a group box, the buttons it adopted.
std::vector<QWidget*> Hijos(const QWidget* w) {
    std::vector<QWidget*> hijos;
    for (QObject* o : w->children()) {
        auto* h = qobject_cast<QWidget*>(o);
        if (h && !h->isWindow() && !EsDecorativo(h) && !GrupoAdoptivo(h)) hijos.push_back(h);
    }
    if (qobject_cast<const QGroupBox*>(w) && w->parentWidget()) {
        for (QObject* o : w->parentWidget()->children()) {
            auto* h = qobject_cast<QWidget*>(o);
            if (h && GrupoAdoptivo(h) == w) hijos.push_back(h);
        }
    }
    return hijos;
}

class InterfazContenedor : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(Hijos(widget()).size()); }

    QAccessibleInterface* child(int indice) const override {
        const auto hijos = Hijos(widget());
        if (indice < 0 || static_cast<std::size_t>(indice) >= hijos.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(hijos[static_cast<std::size_t>(indice)]);
    }

    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo) return -1;
        const auto hijos = Hijos(widget());
        const auto it = std::find(hijos.begin(), hijos.end(), hijo->object());
        return it == hijos.end() ? -1 : static_cast<int>(it - hijos.begin());
    }
};

// A window is a frame; shown modally over the others, a dialog.
class InterfazVentana : public InterfazContenedor {
public:
    explicit InterfazVentana(QWidget* w) : InterfazContenedor(w, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return widget()->windowModality() == Qt::NonModal ? QAccessible::Window : QAccessible::Dialog;
    }
};

using Relaciones = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Adds a relation to `con` unless Qt already gave it.
void Relacionar(Relaciones& relaciones, QWidget* con, QAccessible::Relation tipo) {
    for (const auto& r : relaciones)
        if (r.second == tipo && r.first && r.first->object() == con) return;
    relaciones.append({QAccessible::queryAccessibleInterface(con), tipo});
}

// The group a radio button belongs to: the group box that adopted it, or
// the one it is placed in.
const QGroupBox* GrupoDe(const QWidget* w) {
    if (const QGroupBox* g = GrupoAdoptivo(w)) return g;
    return dynamic_cast<const QtRadio*>(w) ? qobject_cast<const QGroupBox*>(w->parentWidget()) : nullptr;
}

// A group box is named by its caption and labels its radio buttons. On the
// accessibility bus it is a filler, the generic container that groups
// objects: screen readers then say its name once, as the group of the
// button that takes the focus. A grouping would be a panel there, which
// Orca 48 names twice, as a container entered and as the buttons' group.
class InterfazGrupo : public InterfazContenedor {
public:
    explicit InterfazGrupo(QGroupBox* g) : InterfazContenedor(g, QAccessible::Client) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SinAmpersand(static_cast<QGroupBox*>(widget())->title());
        return InterfazContenedor::text(t);
    }

    Relaciones relations(QAccessible::Relation tipo) const override {
        auto relaciones = InterfazContenedor::relations(tipo);
        if (tipo & QAccessible::Labelled) {
            for (QWidget* h : Hijos(widget()))
                if (GrupoDe(h) == widget()) Relacionar(relaciones, h, QAccessible::Labelled);
        }
        return relaciones;
    }
};

// Qt reports a checkable button that is not auto-exclusive as a check box;
// these are radio buttons, whose exclusivity the layer keeps itself.
class InterfazRadio : public QAccessibleWidget {
public:
    explicit InterfazRadio(QtRadio* r) : QAccessibleWidget(r, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Radio()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return SinAmpersand(Radio()->text());
        return QAccessibleWidget::text(t);
    }

    // Labelled by its group, as Qt labels a control inside a group box:
    // screen readers say the group's name as the button's group.
    Relaciones relations(QAccessible::Relation tipo) const override {
        auto relaciones = QAccessibleWidget::relations(tipo);
        if (const QGroupBox* g = GrupoDe(widget()); g && (tipo & QAccessible::Label))
            Relacionar(relaciones, const_cast<QGroupBox*>(g), QAccessible::Label);
        return relaciones;
    }

    QAccessibleInterface* parent() const override {
        if (const QGroupBox* g = GrupoAdoptivo(widget()))
            return QAccessible::queryAccessibleInterface(const_cast<QGroupBox*>(g));
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override {
        QStringList nombres;
        if (widget()->isEnabled()) nombres << toggleAction();
        return nombres + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& accion) override {
        if (accion == toggleAction() || accion == pressAction()) Radio()->PulsarDiferido();
        else QAccessibleWidget::doAction(accion);
    }

private:
    QtRadio* Radio() const { return static_cast<QtRadio*>(widget()); }
};

// A picture is an image; one that takes clicks can be pressed.
class InterfazImagen : public QAccessibleWidget {
public:
    explicit InterfazImagen(QtImagen* i) : QAccessibleWidget(i, QAccessible::Graphic) {}

    QStringList actionNames() const override {
        QStringList nombres;
        if (Imagen()->Pulsable() && widget()->isEnabled()) nombres << pressAction();
        return nombres + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& accion) override {
        if (accion == pressAction() && Imagen()->Pulsable()) Imagen()->PulsarDiferido();
        else QAccessibleWidget::doAction(accion);
    }

private:
    QtImagen* Imagen() const { return static_cast<QtImagen*>(widget()); }
};

// ---- The text of an entry field, piece by piece ----

// Where the pieces of one kind begin in a one-line text, and its length
// last: characters, words and the gaps between them, sentences; a line or a
// paragraph is the whole text.
std::vector<int> Cortes(const QString& texto, QAccessible::TextBoundaryType tipo) {
    const int largo = static_cast<int>(texto.size());
    std::vector<int> cortes{0};
    QTextBoundaryFinder::BoundaryType clase;
    switch (tipo) {
    case QAccessible::CharBoundary: clase = QTextBoundaryFinder::Grapheme; break;
    case QAccessible::WordBoundary: clase = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary: clase = QTextBoundaryFinder::Sentence; break;
    default:
        if (largo > 0) cortes.push_back(largo);
        return cortes;
    }
    QTextBoundaryFinder buscador(clase, texto);
    for (qsizetype p = buscador.toNextBoundary(); p > 0 && p <= largo; p = buscador.toNextBoundary())
        if (p > cortes.back()) cortes.push_back(static_cast<int>(p));
    if (cortes.back() < largo) cortes.push_back(largo);
    return cortes;
}

// The piece before, at or after an offset (-1, -1 for none). At the end
// of the text the piece "at" it is the last one, so that the word or the
// line the caret has just closed is read whole; only a character there is
// none (an empty piece at the end). Before the first piece and after the
// last there is an empty piece at the text's start or end.
enum class Lado { Antes, En, Despues };

QString Trozo(const QString& texto, int posicion, QAccessible::TextBoundaryType tipo, Lado lado, int* inicio,
              int* fin) {
    const int largo = static_cast<int>(texto.size());
    *inicio = *fin = -1;
    if (posicion < 0 || posicion > largo) return {};
    const std::vector<int> cortes = Cortes(texto, tipo);
    const int piezas = static_cast<int>(cortes.size()) - 1;
    // The piece that holds the offset; the one past the last at the end.
    int k = static_cast<int>(std::upper_bound(cortes.begin(), cortes.end(), posicion) - cortes.begin()) - 1;
    if (posicion == largo) k = piezas;
    if (lado == Lado::En && k == piezas && tipo != QAccessible::CharBoundary) k = piezas - 1;
    if (lado == Lado::Antes) --k;
    if (lado == Lado::Despues) ++k;
    if (k < 0 || k >= piezas) {
        *inicio = *fin = k < 0 ? 0 : largo;
        return {};
    }
    *inicio = cortes[static_cast<std::size_t>(k)];
    *fin = cortes[static_cast<std::size_t>(k) + 1];
    return texto.mid(*inicio, *fin - *inicio);
}

// An entry field is editable text, as Qt's own interface for it makes it,
// with a text read piece by piece at every offset from the start to the end
// inclusive, whatever Qt's version: Qt 6.4's own answers nothing for a word
// or a sentence at the end of the text (it never returns), which is where
// the caret stands after typing or when the program writes an echo.
class InterfazEdicion : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit InterfazEdicion(QtEdicion* e) : QAccessibleWidget(e, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (tipo == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edicion()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& texto) override {
        if (t == QAccessible::Value) Edicion()->setText(texto);
        else QAccessibleWidget::setText(t, texto);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Edicion()->isReadOnly()) s.readOnly = true;
        else s.editable = true;
        s.selectableText = true;
        return s;
    }

    // ---- QAccessibleTextInterface ----

    QString text(int inicio, int fin) const override {
        if (inicio > fin) return {};
        return Edicion()->text().mid(inicio, fin - inicio);
    }
    int characterCount() const override { return static_cast<int>(Edicion()->text().size()); }
    int cursorPosition() const override { return Edicion()->cursorPosition(); }
    void setCursorPosition(int posicion) override { Edicion()->setCursorPosition(posicion); }

    QString textBeforeOffset(int posicion, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        return Trozo(Edicion()->text(), Posicion(posicion), tipo, Lado::Antes, inicio, fin);
    }
    QString textAtOffset(int posicion, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        return Trozo(Edicion()->text(), Posicion(posicion), tipo, Lado::En, inicio, fin);
    }
    QString textAfterOffset(int posicion, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        return Trozo(Edicion()->text(), Posicion(posicion), tipo, Lado::Despues, inicio, fin);
    }

    int selectionCount() const override { return Edicion()->hasSelectedText() ? 1 : 0; }
    void selection(int indice, int* inicio, int* fin) const override {
        *inicio = *fin = 0;
        if (indice != 0 || !Edicion()->hasSelectedText()) return;
        *inicio = Edicion()->selectionStart();
        *fin = *inicio + static_cast<int>(Edicion()->selectedText().size());
    }
    void addSelection(int inicio, int fin) override { setSelection(0, inicio, fin); }
    void removeSelection(int indice) override {
        if (indice == 0) Edicion()->deselect();
    }
    void setSelection(int indice, int inicio, int fin) override {
        if (indice == 0) Edicion()->setSelection(inicio, fin - inicio);
    }

    QRect characterRect(int posicion) const override {
        const QRect r = Edicion()->RectanguloDeCaracter(posicion);
        return r.isEmpty() ? QRect() : QRect(Edicion()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punto) const override {
        return Edicion()->cursorPositionAt(Edicion()->mapFromGlobal(punto));
    }
    void scrollToSubstring(int inicio, int fin) override {
        Edicion()->setCursorPosition(fin);
        Edicion()->setCursorPosition(inicio);
    }
    // The field has one look throughout: one run of no attributes, from
    // the start to the end. A screen reader reads the text run by run; Qt's
    // own empty runs (each offset to itself) made Orca leave out the last
    // character ("60 se" for "60 seg").
    QString attributes(int posicion, int* inicio, int* fin) const override {
        const int largo = characterCount();
        const bool dentro = posicion >= 0 && posicion <= largo;
        *inicio = dentro ? 0 : -1;
        *fin = dentro ? largo : -1;
        return {};
    }

    // ---- QAccessibleEditableTextInterface ----

    void deleteText(int inicio, int fin) override { replaceText(inicio, fin, {}); }
    void insertText(int posicion, const QString& texto) override { replaceText(posicion, posicion, texto); }
    void replaceText(int inicio, int fin, const QString& texto) override {
        Edicion()->setText(Edicion()->text().replace(inicio, fin - inicio, texto));
    }

private:
    QtEdicion* Edicion() const { return static_cast<QtEdicion*>(widget()); }
    // Qt's shorthands: -1 for the end of the text, -2 for the caret.
    int Posicion(int posicion) const {
        if (posicion == -1) return characterCount();
        if (posicion == -2) return cursorPosition();
        return posicion;
    }
};

// Qt asks the factories installed last first, so this one comes before
// Qt's own for the classes it knows.
QAccessibleInterface* FabricaAccesible(const QString&, QObject* o) {
    if (!o || !o->isWidgetType()) return nullptr;
    if (auto* v = dynamic_cast<QtVentana*>(o)) return new InterfazVentana(v);
    if (auto* r = dynamic_cast<QtRadio*>(o)) return new InterfazRadio(r);
    if (auto* i = dynamic_cast<QtImagen*>(o)) return new InterfazImagen(i);
    if (auto* e = dynamic_cast<QtEdicion*>(o)) return new InterfazEdicion(e);
    if (auto* g = qobject_cast<QGroupBox*>(o)) return new InterfazGrupo(g);
    return nullptr;
}

}  // namespace

void InstalarAccesibilidad() {
    static bool instalada = false;
    if (instalada) return;
    instalada = true;
    QAccessible::installFactory(&FabricaAccesible);
}
