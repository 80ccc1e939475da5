// What assistive technology is told about the windows, through the
// interfaces that Qt hands its accessibility bridge; how the focus, the
// result and the echoes look to a keyboard user; the about box's owner.
#include "Entorno.h"

#include "Texto.h"
#include "qt/NombresAccesibles.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOption>
#include <QTest>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QAccessibleInterface* Interfaz(const TControl* c) { return QAccessible::queryAccessibleInterface(c->Widget()); }

std::string Nombre(QAccessibleInterface* i) { return i->text(QAccessible::Name).toStdString(); }

std::string Descripcion(QAccessibleInterface* i) { return i->text(QAccessible::Description).toStdString(); }

// A control as assistive technology should see it: its role, its name and,
// for a radio button, whether it is checked; the group it belongs to; its
// description, where it matters.
struct Esperado {
    const char* Control;
    QAccessible::Role Rol;
    const char* Nombre;  // UTF-8
    int Marcado = -1;    // -1: not a radio button
    const char* Grupo = nullptr;
    const char* Descripcion = nullptr;  // null: not checked
};

struct Disposicion {
    const char* Nombre;
    const char* Modo;     // the mode button clicked
    const char* Sistema;  // the unit button clicked
    int Maximo;           // of the progress bar
    std::vector<Esperado> Controles;
};

void PrintTo(const Disposicion& d, std::ostream* os) { *os << d.Nombre; }

// The controls whose name or state changes with the layout come first; the
// rest are the same in both.
std::vector<Esperado> Comunes() {
    using Q = QAccessible;
    return {
        {"Image1", Q::Graphic, "Información"},
        {"Image3", Q::Graphic, "Voltaria"},
        {"Label14", Q::StaticText, "Brasol"},
        {"LabelAcercaDe", Q::StaticText, "i"},
        {"LabelBar", Q::StaticText, "0%"},
        {"LabelResultado", Q::StaticText, ""},
        {"ProgressBar1", Q::ProgressBar, "Estado Introducción de datos"},
        {"GroupBox2", Q::Client, "Datos de partida"},
        {"GroupBoxQ", Q::Client, "Unidad Calor", -1, nullptr, ""},
        {"BNuevosDatos", Q::Button, "Nuevos Datos", -1, nullptr, "Borrar"},
        {"BSalir", Q::Button, "Salir, Esc"},
    };
}

std::vector<Disposicion> Disposiciones() {
    using Q = QAccessible;
    std::vector<Disposicion> d = {
        {"RItBasicas",
         "RadioButton1",
         "RadioButtoncal",
         3,
         {
             {"Edit1", Q::EditableText, "Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg", -1,
              nullptr, ""},
             {"Edit2", Q::EditableText, "Intensidad I, A"},
             {"Edit3", Q::EditableText, "Tiempo t, seg"},
             {"Label1", Q::StaticText, "Resistencia R, Ohms"},
             {"Label4", Q::StaticText, "Calor Q, cal"},
             {"Formula1", Q::Graphic, "Q = 0,24 · R · I² · t"},
             {"RadioButton1", Q::RadioButton, "Resistencia Intensidad y Tiempo", 1, "GroupBox2"},
             {"RadioButton2", Q::RadioButton, "Potencia y Tiempo", 0, "GroupBox2"},
             {"RadioButton3", Q::RadioButton, "Energía", 0, "GroupBox2"},
             {"RadioButtoncal", Q::RadioButton, "calorías", 1, "GroupBoxQ", ""},
             {"RadioButtonKcal", Q::RadioButton, "Kcal", 0, "GroupBoxQ", ""},
         }},
        {"PtPracticas",
         "RadioButton2",
         "RadioButtonKW",
         2,
         {
             {"Edit1", Q::EditableText, "Potencia P, KW, Potencia y Tiempo, KW, Kcal, horas", -1, nullptr, ""},
             {"Edit2", Q::EditableText, "Tiempo t, h"},
             {"Label4", Q::StaticText, "Calor Q, Kcal"},
             {"Formula4", Q::Graphic, "Q = 864 · P · t"},
             {"RadioButton1", Q::RadioButton, "Resistencia Intensidad y Tiempo", 0, "GroupBox2"},
             {"RadioButton2", Q::RadioButton, "Potencia y Tiempo", 1, "GroupBox2"},
             {"RadioButtonW", Q::RadioButton, "W", 0, "GroupBoxP", ""},
             {"RadioButtonKW", Q::RadioButton, "KW", 1, "GroupBoxP", ""},
             {"RadioButtonKcal", Q::RadioButton, "Kcal", 1, "GroupBoxQ", ""},
         }},
    };
    for (Disposicion& x : d) {
        const auto comunes = Comunes();
        x.Controles.insert(x.Controles.end(), comunes.begin(), comunes.end());
    }
    return d;
}

class Accesible : public VentanaPrincipal, public ::testing::WithParamInterface<Disposicion> {};

TEST_P(Accesible, CadaControlConSuRolNombreYEstado) {
    const Disposicion& d = GetParam();
    TFormBrasol* f = F();
    Clic(d.Modo);
    Clic(d.Sistema);
    Clic(f->BNuevosDatos);  // a click on a checked button restarts nothing

    QAccessibleInterface* ventana = Interfaz(f);
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->role(), QAccessible::Window);
    EXPECT_EQ(Nombre(ventana), "Brasol");

    for (const Esperado& e : d.Controles) {
        SCOPED_TRACE(e.Control);
        TControl* c = Control(e.Control);
        ASSERT_NE(c, nullptr);
        QAccessibleInterface* i = Interfaz(c);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), e.Rol);
        EXPECT_EQ(Nombre(i), e.Nombre);
        if (e.Descripcion) {
            EXPECT_EQ(Descripcion(i), e.Descripcion);
        }
        const QAccessible::State s = i->state();
        if (e.Marcado >= 0) {
            EXPECT_TRUE(s.checkable);
            EXPECT_EQ(s.checked, e.Marcado == 1);
            EXPECT_TRUE(s.focusable);
            EXPECT_EQ(s.focused, c->Focused());
            // Labelled by its group, which labels it back.
            const auto etiquetas = i->relations(QAccessible::Label);
            ASSERT_EQ(etiquetas.size(), 1);
            EXPECT_EQ(etiquetas.front().first, Interfaz(Control(e.Grupo)));
            bool etiquetado = false;
            for (const auto& r : etiquetas.front().first->relations(QAccessible::Labelled))
                etiquetado = etiquetado || r.first == i;
            EXPECT_TRUE(etiquetado);
        }
        // Every control is reached from the window, through its group if
        // it has one, and knows where it hangs.
        QAccessibleInterface* padre = e.Grupo ? Interfaz(Control(e.Grupo)) : ventana;
        EXPECT_EQ(i->parent(), padre);
        ASSERT_GE(padre->indexOfChild(i), 0);
        EXPECT_EQ(padre->child(padre->indexOfChild(i)), i);
    }

    // The entry field is named by the caption of its row, and not labelled
    // by it: a screen reader would read the caption it kept from before.
    EXPECT_TRUE(Interfaz(f->Edit1)->relations(QAccessible::Label).isEmpty());

    // The bar has a value.
    QAccessibleValueInterface* valor = Interfaz(f->ProgressBar1)->valueInterface();
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->currentValue().toInt(), 0);
    EXPECT_EQ(valor->minimumValue().toInt(), 0);
    EXPECT_EQ(valor->maximumValue().toInt(), d.Maximo);

    // The icon can be pressed, the other pictures cannot.
    EXPECT_TRUE(
        Interfaz(f->Image1)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(
        Interfaz(f->Image3)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // What only decorates is left out; everything shown that is left has a
    // name, and nothing is a check box, or a bare client area but a group.
    for (TControl* c : {static_cast<TControl*>(f->Shape1), static_cast<TControl*>(f->Shape2),
                        static_cast<TControl*>(f->Panel1), static_cast<TControl*>(f->Image2),
                        static_cast<TControl*>(f->IconoEdit2), static_cast<TControl*>(f->IconoEdit3)})
        EXPECT_EQ(ventana->indexOfChild(Interfaz(c)), -1) << c->Name();
    std::vector<QAccessibleInterface*> pendientes = {ventana};
    while (!pendientes.empty()) {
        QAccessibleInterface* i = pendientes.back();
        pendientes.pop_back();
        SCOPED_TRACE(i->object()->objectName().toStdString());
        EXPECT_NE(i->role(), QAccessible::CheckBox);
        if (!qobject_cast<QGroupBox*>(i->object())) {
            EXPECT_NE(i->role(), QAccessible::Client);
        }
        if (!i->state().invisible && i != Interfaz(f->LabelResultado)) {
            EXPECT_FALSE(Nombre(i).empty());
        }
        for (int k = 0; k < i->childCount(); ++k) pendientes.push_back(i->child(k));
    }
}

INSTANTIATE_TEST_SUITE_P(DosDisposiciones, Accesible, ::testing::ValuesIn(Disposiciones()),
                         [](const auto& fila) { return std::string(fila.param.Nombre); });

// ---- The keyboard user ----

// What the style draws for a control: the focus frame needs the keyboard
// focus and a window whose focus moved by the keyboard.
bool MarcoDeFoco(const TControl* c) {
    QStyleOption opcion;
    opcion.initFrom(c->Widget());
    return (opcion.state & QStyle::State_HasFocus) && (opcion.state & QStyle::State_KeyboardFocusChange);
}

TEST_F(VentanaPrincipal, ElFocoDadoPorElProgramaSeVe) {
    TFormBrasol* f = F();
    // A click restarts the entry: the focus goes to the first field, shown.
    Clic(f->BNuevosDatos);
    ASSERT_EQ(NombreConFoco(), "Edit1");
    EXPECT_TRUE(MarcoDeFoco(f->Edit1));
    Confirmar("10");
    EXPECT_TRUE(MarcoDeFoco(f->Edit2));
    Confirmar("2");
    Confirmar("60");
    ASSERT_EQ(NombreConFoco(), "BNuevosDatos");
    EXPECT_TRUE(MarcoDeFoco(f->BNuevosDatos));
}

TEST_F(VentanaPrincipal, UnEcoLargoSeVeDesdeSuPrimeraCifra) {
    TFormBrasol* f = F();
    Confirmar("12345678901234567890123");
    ASSERT_EQ(f->Edit1->Text(), "1.23456789012346E22 Ohms");
    auto* campo = static_cast<QLineEdit*>(f->Edit1->Widget());
    EXPECT_EQ(campo->cursorPosition(), 0);
    // The cursor, before the first digit, is at the field's left edge: the
    // text is not scrolled.
    EXPECT_LT(campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), campo->width() / 4);
}

TEST_F(VentanaPrincipal, ElResultadoSeSeleccionaYSeCopia) {
    TFormBrasol* f = F();
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    ASSERT_EQ(Visto(f->LabelResultado), "576.00 cal");
    auto* etiqueta = static_cast<QLabel*>(f->LabelResultado->Widget());

    // No tab stop, and drawn as a plain label until something is selected.
    for (TControl* c : f->CadenaTabulacion()) EXPECT_NE(c, f->LabelResultado);
    EXPECT_FALSE(etiqueta->focusPolicy() & Qt::TabFocus);
    const QImage seleccionable = etiqueta->grab().toImage();
    f->LabelResultado->SetSeleccionable(false);
    const QImage fija = etiqueta->grab().toImage();
    f->LabelResultado->SetSeleccionable(true);
    EXPECT_EQ(seleccionable, fija);

    // A drag over the text selects it, and Ctrl+C copies it.
    QApplication::clipboard()->clear();
    const int y = etiqueta->height() / 2;
    QTest::mousePress(etiqueta, Qt::LeftButton, {}, QPoint(1, y));
    QTest::mouseMove(etiqueta, QPoint(etiqueta->width() / 2, y));
    QTest::mouseMove(etiqueta, QPoint(etiqueta->width() - 1, y));
    QTest::mouseRelease(etiqueta, Qt::LeftButton, {}, QPoint(etiqueta->width() - 1, y));
    EXPECT_EQ(etiqueta->selectedText(), QStringLiteral("576.00 cal"));
    ASSERT_EQ(QApplication::focusWidget(), etiqueta);
    QTest::keyClick(etiqueta, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("576.00 cal"));
}

// ---- The about box ----

TEST_F(VentanaPrincipal, LaCajaAcercaDeEsUnDialogoDeLaVentana) {
    TFormBrasol* f = F();
    QWidget* caja = FormAcercaDe->Widget();
    bool vista = false;
    QTimer sondeo;
    sondeo.setInterval(10);
    QObject::connect(&sondeo, &QTimer::timeout, caja, [&] {
        if (!caja->isVisible()) return;
        sondeo.stop();
        vista = true;
        EXPECT_TRUE(caja->isVisible());
        EXPECT_EQ(caja->windowType(), Qt::Dialog);
        EXPECT_TRUE(caja->windowFlags() & Qt::WindowMinimizeButtonHint);
        ASSERT_NE(caja->windowHandle(), nullptr);
        EXPECT_EQ(caja->windowHandle()->transientParent(), f->Widget()->windowHandle());
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(caja);
        EXPECT_EQ(i->role(), QAccessible::Dialog);
        EXPECT_EQ(Nombre(i), "información");
        caja->close();
    });
    // Pressed as a screen reader presses it: the box opens once the action
    // has returned.
    sondeo.start();
    QAccessibleActionInterface* accion = Interfaz(f->Image1)->actionInterface();
    accion->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(caja->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return vista; }, 2000));
    EXPECT_FALSE(caja->isVisible());
}

// ---- What a screen reader reads of a field ----

// A field's text is read whole at every offset from its start to its end,
// the end included, where the caret stands after typing: there the piece is
// the last word, sentence or line (a character, none: an empty piece at the
// end). Every other offset lies in its piece, which is the text between the
// piece's offsets, and the pieces before and after it touch it. The text
// has one run of attributes, the whole of it, which a screen reader reads
// the text by.
TEST_F(VentanaPrincipal, ElTextoDeUnCampoSeLeeEnteroHastaElFinal) {
    using Q = QAccessible;
    struct Caso {
        const char* Texto;
        Q::TextBoundaryType Tipo;
        const char* AlFinal;
        int Desde;  // where the piece at the end begins
    };
    const Caso casos[] = {
        {"60 seg", Q::CharBoundary, "", 6},
        {"60 seg", Q::WordBoundary, "seg", 3},
        {"60 seg", Q::SentenceBoundary, "60 seg", 0},
        {"60 seg", Q::ParagraphBoundary, "60 seg", 0},
        {"60 seg", Q::LineBoundary, "60 seg", 0},
        {"60 seg", Q::NoBoundary, "60 seg", 0},
        {"2e4932", Q::CharBoundary, "", 6},
        {"2e4932", Q::WordBoundary, "2e4932", 0},
        {"2e4932", Q::LineBoundary, "2e4932", 0},
        {"", Q::WordBoundary, "", 0},
        {"", Q::LineBoundary, "", 0},
    };
    auto* campo = static_cast<QLineEdit*>(F()->Edit1->Widget());
    QAccessibleTextInterface* t = Interfaz(F()->Edit1)->textInterface();
    ASSERT_NE(t, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Texto) + " boundary " + std::to_string(c.Tipo));
        campo->setText(QString::fromUtf8(c.Texto));  // the caret after the last character
        const int largo = t->characterCount();
        ASSERT_EQ(t->cursorPosition(), largo);
        int inicio = -1, fin = -1;
        EXPECT_EQ(t->textAtOffset(largo, c.Tipo, &inicio, &fin).toStdString(), c.AlFinal);
        EXPECT_EQ(inicio, c.Desde);
        EXPECT_EQ(fin, largo);
        EXPECT_EQ(t->textAtOffset(-2, c.Tipo, &inicio, &fin).toStdString(), c.AlFinal);  // at the caret
        EXPECT_EQ(t->textAfterOffset(largo, c.Tipo, &inicio, &fin), QString());
        EXPECT_EQ(inicio, largo);
        for (int p = 0; p < largo; ++p) {
            SCOPED_TRACE(p);
            const QString trozo = t->textAtOffset(p, c.Tipo, &inicio, &fin);
            EXPECT_LE(inicio, p);
            EXPECT_LT(p, fin);
            EXPECT_EQ(trozo, t->text(inicio, fin));
            int antes = -1, despues = -1, finAntes = -1, inicioDespues = -1;
            t->textBeforeOffset(p, c.Tipo, &antes, &finAntes);
            t->textAfterOffset(p, c.Tipo, &inicioDespues, &despues);
            EXPECT_EQ(finAntes, inicio > 0 ? inicio : 0);
            EXPECT_EQ(inicioDespues, fin);
        }
        for (int p = 0; p <= largo; ++p) {
            EXPECT_EQ(t->attributes(p, &inicio, &fin), QString());
            EXPECT_EQ(inicio, 0);
            EXPECT_EQ(fin, largo);
        }
    }
}

// ---- Workarounds: the faults of Qt's own interface they avoid ----

// What Qt's own interface for a line edit answers for the piece of `tipo`
// at the end of "60 seg", asked in a child process that is given two
// seconds; nothing if it never answers.
std::optional<std::string> PiezaAlFinalSegunQt(QAccessible::TextBoundaryType tipo) {
    QLineEdit campo;  // Qt's class, which the layer's factory leaves to Qt
    campo.setText(QStringLiteral("60 seg"));
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&campo)->textInterface();
    int tubo[2];
    if (pipe(tubo) != 0) return std::string("(no pipe)");
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        alarm(2);
        int inicio = -1, fin = -1;
        const QByteArray r = t->textAtOffset(6, tipo, &inicio, &fin).toUtf8() + " [" + QByteArray::number(inicio) +
                             "," + QByteArray::number(fin) + ")";
        const ssize_t escrito = write(tubo[1], r.constData(), static_cast<std::size_t>(r.size()));
        _exit(escrito == r.size() ? 0 : 1);
    }
    close(tubo[1]);
    std::string respuesta;
    char bloque[256];
    for (ssize_t n; (n = read(tubo[0], bloque, sizeof bloque)) > 0;)
        respuesta.append(bloque, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    if (WIFSIGNALED(estado)) return std::nullopt;
    return respuesta;
}

// The entry fields have the layer's own text interface (InterfazEdicion)
// for two faults of Qt's, which this test shows on the Qt it runs with.
// When it fails, Qt no longer has that fault, and the part of
// InterfazEdicion that avoids it can go (see the workarounds in
// src/toolkit/README.md).
TEST(FallosDeQt, ElCampoDeQtNoSeLeeEnteroAlFinal) {
    // Qt 6.4 and 6.8 never answer for a word or a sentence at the end of the
    // text, where the caret stands after typing; 6.11 answers with nothing.
    for (const auto tipo : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
        SCOPED_TRACE(tipo);
        const std::optional<std::string> pieza = PiezaAlFinalSegunQt(tipo);
        const std::string bien = tipo == QAccessible::WordBoundary ? "seg [3,6)" : "60 seg [0,6)";
        EXPECT_NE(pieza.value_or("(never answers)"), bien)
            << "Qt " << qVersion() << " reads the piece at the end itself";
        RecordProperty("Qt's piece at the end, boundary " + std::to_string(tipo), pieza.value_or("(never answers)"));
    }
    // Qt 6.4, 6.8 and 6.11 give a run of attributes as empty as the offset
    // it is asked at; Orca then left the last character out ("60 se" for
    // "60 seg").
    QLineEdit campo;
    campo.setText(QStringLiteral("60 seg"));
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&campo)->textInterface();
    int inicio = -1, fin = -1;
    t->attributes(5, &inicio, &fin);
    EXPECT_EQ(inicio, fin) << "Qt " << qVersion() << " gives runs of attributes that hold the text";
}

// ---- What a screen reader says ----

TEST(TextoHablado, SinLaPuntuacionQueSeDeletrearia) {
    const struct {
        const char* Rotulo;
        const char* Hablado;
    } casos[] = {
        {"Resistencia(R) [Ohms]:", "Resistencia R, Ohms"},
        {"Energía(E) [Kwh]:", "Energía E, Kwh"},
        {"Calor(Q) [cal]: 576.00 cal", "Calor Q, cal, 576.00 cal"},
        {"Estado Introducción de datos:", "Estado Introducción de datos"},
        {"ENTER para pasar al siguiente campo de edición/ESC Salir",
         "Enter para pasar al siguiente campo de edición, Esc Salir"},
        {"Salir/ESC", "Salir, Esc"},
        {"ESCALA ESC.", "ESCALA Esc."},
        {"Potencia y Tiempo: W, calorías, seg", "Potencia y Tiempo, W, calorías, seg"},
        {"[i]", "i"},
        {"0,24  ·  100%", "0,24 · 100%"},
        {"[]", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoHablado(QString::fromUtf8(c.Rotulo)).toStdString(), c.Hablado) << c.Rotulo;
}

// The name and the description a control had when it last took the
// keyboard focus: what a screen reader, told of the focus, reads.
class LeidoAlEnfocar : public QObject {
public:
    explicit LeidoAlEnfocar(const TControl* c) { c->Widget()->installEventFilter(this); }
    std::string Nombre, Descripcion;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
            Nombre = i->text(QAccessible::Name).toStdString();
            Descripcion = i->text(QAccessible::Description).toStdString();
        }
        return false;
    }
};

// Every choice sends the focus to the first field, which is read with the
// mode and the units then in force, in its name: a screen reader may keep
// a description it read a moment ago, never a name. Each field is named by
// its caption as it is said.
TEST_F(VentanaPrincipal, CadaEleccionSeOyeEnElPrimerCampo) {
    TFormBrasol* f = F();
    const struct {
        const char* Clic;
        const char* Leido;   // Edit1's name
        const char* Campo;   // another field whose caption the click changed
        const char* Nombre;  // its new name
    } pasos[] = {
        {"RadioButtonh", "Resistencia R, Ohms, Resistencia Intensidad y Tiempo, Kcal, horas", "Edit3", "Tiempo t, h"},
        {"RadioButtonseg", "Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg", "Edit3",
         "Tiempo t, seg"},
        {"RadioButton3", "Energía E, J, Energía, J, calorías", nullptr, nullptr},
        {"RadioButtonKwh", "Energía E, Kwh, Energía, KWh, Kcal", nullptr, nullptr},
        {"RadioButton2", "Potencia P, KW, Potencia y Tiempo, KW, Kcal, horas", "Edit2", "Tiempo t, h"},
        {"RadioButtonW", "Potencia P, W, Potencia y Tiempo, W, calorías, seg", "Edit2", "Tiempo t, seg"},
        {"RadioButton1", "Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg", "Edit2",
         "Intensidad I, A"},
    };
    EXPECT_EQ(Nombre(Interfaz(f->Edit1)), "Resistencia R, Ohms, Resistencia Intensidad y Tiempo, calorías, seg");
    LeidoAlEnfocar leido(f->Edit1);
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.Clic);
        Clic(p.Clic);
        ASSERT_EQ(NombreConFoco(), "Edit1");
        EXPECT_EQ(leido.Nombre, p.Leido);
        EXPECT_EQ(leido.Descripcion, "");
        if (p.Campo) {
            EXPECT_EQ(Nombre(Interfaz(Control(p.Campo))), p.Nombre);
        }
    }
}

// The result is read with "Nuevos Datos", in its name, when the button
// takes the focus; the next entry takes it away again, and the button's
// hint is its description.
TEST_F(VentanaPrincipal, ElResultadoSeLeeConNuevosDatos) {
    TFormBrasol* f = F();
    QAccessibleInterface* boton = Interfaz(f->BNuevosDatos);
    LeidoAlEnfocar leido(f->BNuevosDatos);
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    ASSERT_EQ(NombreConFoco(), "BNuevosDatos");
    EXPECT_EQ(leido.Nombre, "Nuevos Datos, Calor Q, cal, 576.00 cal");
    EXPECT_EQ(leido.Descripcion, "");
    // Another entry, without "Nuevos Datos" first.
    f->Edit1->SetFocus();
    Reescribir("20");
    EXPECT_EQ(Nombre(boton), "Nuevos Datos");
    EXPECT_EQ(Descripcion(boton), "Borrar");
    Confirmar("2");
    Confirmar("60");
    EXPECT_EQ(Nombre(boton), "Nuevos Datos, Calor Q, cal, 1,152.00 cal");
    Clic(f->RadioButtonKcal);
    Confirmar("10");
    Confirmar("2");
    Confirmar("1");
    EXPECT_EQ(Nombre(boton), "Nuevos Datos, Calor Q, Kcal, 34.56 Kcal");
    Clic(f->BNuevosDatos);
    EXPECT_EQ(NombreConFoco(), "Edit1");
    EXPECT_EQ(Nombre(boton), "Nuevos Datos");
    EXPECT_EQ(Descripcion(boton), "Borrar");
}

// F1 opens the about box from any control of the window; the box takes the
// keyboard focus itself, and says so, so that a screen reader reads it. A
// press of the icon while it is open does nothing.
TEST_F(VentanaPrincipal, F1AbreLaCajaAcercaDeConElFocoEnElla) {
    TFormBrasol* f = F();
    QWidget* caja = FormAcercaDe->Widget();
    for (TControl* desde : {static_cast<TControl*>(f->Edit1), static_cast<TControl*>(f->RadioButton1),
                            static_cast<TControl*>(f->BSalir)}) {
        SCOPED_TRACE(desde->Name());
        Activar();
        desde->SetFocus();
        ASSERT_TRUE(desde->Focused());
        int abierta = 0;
        QTimer sondeo;
        sondeo.setInterval(10);
        QObject::connect(&sondeo, &QTimer::timeout, caja, [&] {
            if (!caja->isVisible() || !caja->isActiveWindow()) return;
            sondeo.stop();
            ++abierta;
            EXPECT_EQ(QApplication::focusWidget(), caja);
            EXPECT_TRUE(Interfaz(FormAcercaDe)->state().focused);
            // Read with its title: its three lines, once.
            EXPECT_EQ(Nombre(Interfaz(FormAcercaDe)), "información");
            EXPECT_EQ(Descripcion(Interfaz(FormAcercaDe)), "Voltaria. © 2026. Instituto Ohmio, Valdeluz");
            Interfaz(f->Image1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTimer::singleShot(100, caja, [caja] { caja->close(); });
        });
        sondeo.start();
        // The box opens when F1 is released, after a screen reader has
        // echoed the press.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_FALSE(caja->isVisible());
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_EQ(abierta, 1);
        EXPECT_FALSE(caja->isVisible());
        QTest::qWait(50);
        EXPECT_FALSE(caja->isVisible());
    }
}

}  // namespace
