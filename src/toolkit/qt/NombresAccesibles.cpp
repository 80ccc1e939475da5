#include "NombresAccesibles.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

namespace {

constexpr char kDecorativo[] = "brasolDecorativo";
// On a control: the name it is given (by its label, or for what has no
// text of its own), as said; and what the window says with that name.
constexpr char kNombrePropio[] = "brasolNombrePropio";
constexpr char kContexto[] = "brasolContexto";
// On a label: whether it names a control.
constexpr char kNombraControl[] = "brasolNombraControl";

// The accessible name: the name the control is given (without one, Qt's
// from its text), then what the window says with it. Set only when it
// changes: a screen reader told of a change reads the control again.
void Renombrar(QWidget* w) {
    QString nombre = w->property(kNombrePropio).toString();
    const QString contexto = w->property(kContexto).toString();
    if (!contexto.isEmpty()) {
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && nombre.isEmpty())
            nombre = TextoHablado(SinAmpersand(b->text()));
        nombre = nombre.isEmpty() ? contexto : nombre + QStringLiteral(", ") + contexto;
    }
    if (w->accessibleName() != nombre) w->setAccessibleName(nombre);
}

}  // namespace

QString SinAmpersand(QString texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) == u'&') texto.remove(i, 1);  // "&&" leaves one
    return texto;
}

void MarcarDecorativo(QWidget* widget) { widget->setProperty(kDecorativo, true); }

bool EsDecorativo(const QWidget* widget) { return widget->property(kDecorativo).toBool(); }

QString TextoHablado(const QString& texto) {
    QString hablado;
    hablado.reserve(texto.size() + 8);
    enum { Seguido, Espacio, Coma } pausa = Seguido;
    for (const QChar c : texto) {
        if (c == u'[' || c == u':' || c == u';' || c == u'/') pausa = Coma;
        else if (c == u'(' || c == u')' || c == u']' || c.isSpace()) pausa = pausa == Coma ? Coma : Espacio;
        else {
            if (!hablado.isEmpty() && pausa == Coma) hablado += u", ";
            else if (!hablado.isEmpty() && pausa == Espacio) hablado += u' ';
            pausa = Seguido;
            hablado += c;
        }
    }
    struct Tecla {
        QLatin1StringView escrita, dicha;
    };
    for (const Tecla t : {Tecla{QLatin1StringView("ESC"), QLatin1StringView("Esc")},
                          Tecla{QLatin1StringView("ENTER"), QLatin1StringView("Enter")}}) {
        for (qsizetype i = hablado.indexOf(t.escrita); i >= 0; i = hablado.indexOf(t.escrita, i + 1)) {
            const qsizetype fin = i + t.escrita.size();
            if ((i == 0 || !hablado.at(i - 1).isLetterOrNumber()) &&
                (fin == hablado.size() || !hablado.at(fin).isLetterOrNumber()))
                hablado.replace(i, t.escrita.size(), t.dicha);
        }
    }
    return hablado;
}

void NombrarBoton(QAbstractButton* boton) { Nombrar(boton, TextoHablado(SinAmpersand(boton->text()))); }

void NombrarPorRotulo(QLabel* rotulo, QWidget* nombrado) {
    const QString nombre = TextoHablado(rotulo->text());
    Nombrar(rotulo, nombre);
    rotulo->setProperty(kNombraControl, nombrado != nullptr);
    if (nombrado && !nombrado->isWindow()) Nombrar(nombrado, nombre);
}

void OlvidarRotulo(QWidget* nombrado) { Nombrar(nombrado, {}); }

void Nombrar(QWidget* widget, const QString& nombre) {
    widget->setProperty(kNombrePropio, nombre);
    Renombrar(widget);
}

void LeerPorSusTextos(QWidget* ventana) {
    QStringList textos;
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(ventana) || EsDecorativo(l) || l->property(kNombraControl).toBool()) continue;
        textos << TextoHablado(l->text());
        l->setBuddy(ventana);
    }
    ventana->setAccessibleDescription(textos.join(u". "));
}

void LeerConSuBoton(QWidget* caja, QWidget* boton) {
    if (!boton) return;
    QStringList textos;
    for (QLabel* l : caja->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || EsDecorativo(l)) continue;
        textos << l->text();
        // A buddy would make an ampersand a mnemonic; such a label stays
        // untied, and is read with the box too.
        if (!l->text().contains(u'&')) l->setBuddy(boton);
    }
    FijarContexto(boton, {}, textos.join(u' '));
}

void FijarContexto(QWidget* widget, const QString& contexto, const QString& descripcion) {
    // Most calls leave the context as it was (every control is given an
    // empty one as it is made): the name then stands.
    if (const QString dicho = TextoHablado(contexto); widget->property(kContexto).toString() != dicho) {
        widget->setProperty(kContexto, dicho);
        Renombrar(widget);
    }
    // A group box is read by its caption and its buttons; a hint such as
    // "Seleccionar unidad Tiempo" adds nothing to them.
    const QString descrito = qobject_cast<QGroupBox*>(widget) ? QString() : TextoHablado(descripcion);
    if (widget->accessibleDescription() != descrito) widget->setAccessibleDescription(descrito);
}
