// The main window as built from its definition, its keyboard and mouse
// behaviour, the about box and the error box.
#include "Entorno.h"

#include "Definicion.h"
#include "Texto.h"
#include "UnidadBrasol.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---- Initial state ----

TEST_F(VentanaPrincipal, EstadoInicial) {
    TFormBrasol* f = F();

    // The window: title, client size, fixed size, no maximize button.
    QWidget* w = f->Widget();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Brasol"));
    const QSize tamano(kDefinicionFormBrasol.ClientWidth, kDefinicionFormBrasol.ClientHeight);
    EXPECT_EQ(w->size(), tamano);
    EXPECT_EQ(w->minimumSize(), tamano);
    EXPECT_EQ(w->maximumSize(), tamano);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);

    // The window icon holds each size of the icon file once, in its most
    // colours (yellow, where the black-and-white image has white).
    const QIcon icono = w->windowIcon();
    EXPECT_EQ(icono.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
    EXPECT_EQ(icono.pixmap(32).toImage().pixel(24, 20), qRgb(255, 255, 0));

    // Every named control of the definition is there under its name, and
    // its widget carries the name.
    int nombrados = 0;
    for (const DefControl<TFormBrasol>& d : kDefinicionFormBrasol.Controles) {
        if (*d.Name == '\0') continue;
        SCOPED_TRACE(d.Name);
        ++nombrados;
        TControl* control = f->FindComponent(d.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name(), d.Name);
        EXPECT_EQ(control->Widget()->objectName().toStdString(), d.Name);
    }
    EXPECT_GT(nombrados, 0);

    // Mode RIt with the basic units.
    EXPECT_TRUE(f->RadioButton1->Checked());
    EXPECT_FALSE(f->RadioButton2->Checked());
    EXPECT_FALSE(f->RadioButton3->Checked());
    for (TRadioButton* r : {f->RadioButtonJulios, f->RadioButtonW, f->RadioButtoncal, f->RadioButtonseg})
        EXPECT_TRUE(r->Checked()) << r->Name();
    for (TRadioButton* r : {f->RadioButtonKwh, f->RadioButtonKW, f->RadioButtonKcal, f->RadioButtonh})
        EXPECT_FALSE(r->Checked()) << r->Name();
    EXPECT_FALSE(f->GroupBoxE->Showing());
    EXPECT_FALSE(f->GroupBoxP->Showing());
    EXPECT_TRUE(f->GroupBoxQ->Showing());
    EXPECT_TRUE(f->GroupBoxT->Showing());

    // Three empty entry rows with their captions.
    for (TEdit* e : {f->Edit1, f->Edit2, f->Edit3}) {
        EXPECT_TRUE(e->Showing()) << e->Name();
        EXPECT_EQ(e->Text(), "") << e->Name();
    }
    EXPECT_EQ(Visto(f->Label1), "Resistencia(R) [Ohms]:");
    EXPECT_EQ(Visto(f->Label2), "Intensidad(I) [A]:");
    EXPECT_EQ(Visto(f->Label3), "Tiempo(t) [seg]:");
    EXPECT_EQ(Visto(f->Label4), "Calor(Q) [cal]:");

    // Only the first formula, although the definition shows all six.
    EXPECT_TRUE(f->Formula1->Showing());
    for (TImage* i : {f->Formula2, f->Formula3, f->Formula4, f->Formula5, f->Formula6})
        EXPECT_FALSE(i->Showing()) << i->Name();

    EXPECT_EQ(f->ProgressBar1->Min(), 0);
    EXPECT_EQ(f->ProgressBar1->Max(), 3);
    EXPECT_EQ(f->ProgressBar1->Position(), 0);
    EXPECT_EQ(Visto(f->LabelBar), "[]");
    EXPECT_EQ(Visto(f->LabelResultado), "[]");
    EXPECT_EQ(f->LabelAcercaDe->FontColor(), clBlack);

    // Typing goes into Edit1 without a click.
    EXPECT_EQ(NombreConFoco(), "Edit1");
    Teclear("7");
    EXPECT_EQ(f->Edit1->Text(), "7");
}

// A picture is decoded when it is first drawn: a hidden one never is.
TEST_F(VentanaPrincipal, ImagenDecodificadaAlDibujarse) {
    Activar();
    TImage* oculta = F()->Formula2;
    int hechas = 0;
    oculta->SetPicture(
        [&] {
            ++hechas;
            return QImage(8, 8, QImage::Format_ARGB32);
        },
        {});
    oculta->Widget()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(hechas, 0);
    oculta->SetVisible(true);
    oculta->Widget()->repaint();
    EXPECT_EQ(hechas, 1);
    EXPECT_EQ(oculta->Picture().size(), QSize(8, 8));
    EXPECT_EQ(hechas, 1);
}

// A picture that cannot be decoded draws nothing, and a double that cannot
// leaves the picture itself; either error reaches the error box once the
// painting is over.
TEST_F(VentanaPrincipal, ImagenQueNoSeDecodificaSeInforma) {
    Activar();
    const auto sinImagen = []() -> QImage { throw Exception("Sin imagen"); };
    const auto sinDoble = []() -> QImage { throw Exception("Sin doble"); };
    const auto imagen = [] { return QImage(8, 8, QImage::Format_ARGB32); };
    struct Caso {
        const char* que;
        std::function<QImage()> imagen;
        std::function<QImage()> doble;
        double ratio;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"the picture", sinImagen, {}, 1, "Sin imagen."},
        {"the double", imagen, sinDoble, 2, "Sin doble."},
    };
    TImage* formula = F()->Formula1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        formula->SetPicture(c.imagen, c.doble);
        Pintar(formula, c.ratio);
        EXPECT_TRUE(TomarCajas().empty());
        QApplication::processEvents();
        const std::vector<CajaError> cajas = TomarCajas();
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].texto, c.mensaje);
        // Reported once, not at every painting.
        Pintar(formula, c.ratio);
        QApplication::processEvents();
        EXPECT_TRUE(TomarCajas().empty());
    }
    // The double that could not be made leaves the picture itself.
    EXPECT_EQ(&formula->PictureParaRatio(2), &formula->Picture());
}

// ---- Tab order ----

struct CicloTab {
    const char* nombre;
    std::vector<std::string> clics;    // mode choice before the cycle
    std::vector<std::string> paradas;  // from Edit1, back to Edit1
};

void PrintTo(const CicloTab& c, std::ostream* os) { *os << c.nombre; }

class TabPorModo : public VentanaPrincipal, public ::testing::WithParamInterface<CicloTab> {};

TEST_P(TabPorModo, RecorreLasParadasVisiblesEnOrden) {
    for (const std::string& c : GetParam().clics) Clic(c);
    ASSERT_EQ(NombreConFoco(), "Edit1");
    const std::vector<std::string>& esperado = GetParam().paradas;

    std::vector<std::string> adelante;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        Tecla(Qt::Key_Tab);
        adelante.push_back(NombreConFoco());
    }
    EXPECT_EQ(adelante, esperado);

    // Shift+Tab walks the same ring backwards.
    std::vector<std::string> atras;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        atras.push_back(NombreConFoco());
    }
    std::vector<std::string> inverso(esperado.rbegin() + 1, esperado.rend());
    inverso.push_back(esperado.back());
    EXPECT_EQ(atras, inverso);
}

INSTANTIATE_TEST_SUITE_P(Ventana, TabPorModo,
                         ::testing::Values(CicloTab{"AlArrancar",
                                                    {},
                                                    {"Edit2", "Edit3", "BNuevosDatos", "BSalir", "RadioButton1",
                                                     "RadioButtoncal", "RadioButtonseg", "Edit1"}},
                                           CicloTab{"PotenciaPracticas",
                                                    {"RadioButtonKcal", "RadioButton2"},
                                                    {"Edit2", "BNuevosDatos", "BSalir", "RadioButton2", "RadioButtonKW",
                                                     "RadioButtonKcal", "RadioButtonh", "Edit1"}},
                                           CicloTab{"Energia",
                                                    {"RadioButton3"},
                                                    {"BNuevosDatos", "BSalir", "RadioButton3", "RadioButtonJulios",
                                                     "RadioButtoncal", "Edit1"}}),
                         [](const auto& fila) { return std::string(fila.param.nombre); });

// ---- Hints ----

TEST_F(VentanaPrincipal, HintBajoElPuntero) {
    struct Caso {
        const char* control;
        QPoint punto;      // within the control; null: its middle
        const char* hint;  // null: no hint
    };
    const Caso casos[] = {
        {"RadioButtonKcal", {}, "Seleccionar unidad Calor"},
        {"RadioButton2", {}, nullptr},
        {"GroupBox2", {3, 50}, "Seleccionar los datos de partida"},  // the frame, left of the buttons
        {"Image1", {}, "Informaci\xF3n"},
        {"BSalir", {}, "Salir Programa Brasol"},
        {"Image3", {}, "Voltaria: Programa Brasol"},
        {"Label1", {}, nullptr},
        {"Edit1", {}, nullptr},
    };
    // The pause is the application's; shown at once, the test needs no wait.
    Application->HintPause = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.control);
        QuitarHints();
        TControl* c = Control(caso.control);
        ASSERT_NE(c, nullptr);
        MoverRaton(c, caso.punto.isNull() ? c->Widget()->rect().center() : caso.punto);
        // The widget under the pointer is the control itself.
        ASSERT_EQ(ControlDe(QApplication::widgetAt(QCursor::pos())), c);
        if (caso.hint) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
            EXPECT_EQ(HaciaAnsi(QToolTip::text()), caso.hint);
        } else {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_FALSE(QToolTip::isVisible()) << HaciaAnsi(QToolTip::text());
        }
    }
}

// ---- Radio buttons ----

TEST_F(VentanaPrincipal, ReglasDeLosBotonesDeRadio) {
    TFormBrasol* f = F();
    const std::vector<TRadioButton*> todos = {
        f->RadioButton1,    f->RadioButton2,   f->RadioButton3,  f->RadioButtonJulios,
        f->RadioButtonKwh,  f->RadioButtonW,   f->RadioButtonKW, f->RadioButtoncal,
        f->RadioButtonKcal, f->RadioButtonseg, f->RadioButtonh,
    };
    // Each handler only records itself, so no cascade follows; the state of
    // its pair is recorded as the handler sees it.
    std::vector<std::string> registro;
    for (TRadioButton* r : todos)
        r->OnClick = [&registro, r, f](TObject* s) {
            std::string entrada = r->Name();
            if (s != r) entrada += " (wrong sender)";
            if (r == f->RadioButtonKcal && f->RadioButtoncal->Checked()) entrada += " (cal still checked)";
            if (!r->Checked()) entrada += " (not yet checked)";
            registro.push_back(entrada);
        };
    const auto tabulable = [](TRadioButton* r) { return (r->Widget()->focusPolicy() & Qt::TabFocus) != 0; };
    const auto comprobarParadas = [&] {
        for (TRadioButton* r : todos) EXPECT_EQ(tabulable(r), r->Checked()) << r->Name();
    };
    using V = std::vector<std::string>;

    // The current value: nothing at all.
    f->RadioButtoncal->SetChecked(true);
    f->RadioButtonKcal->SetChecked(false);
    EXPECT_EQ(registro, V{});

    // False to true: the partner is unchecked silently, then the button's
    // own handler runs inside the assignment; other groups are untouched.
    f->RadioButtonKcal->SetChecked(true);
    EXPECT_EQ(registro, V{"RadioButtonKcal"});
    EXPECT_FALSE(f->RadioButtoncal->Checked());
    EXPECT_TRUE(f->RadioButtonseg->Checked());
    EXPECT_TRUE(f->RadioButtonW->Checked());
    comprobarParadas();

    // True to false: no handler, and the group may be left with none.
    registro.clear();
    f->RadioButtonKcal->SetChecked(false);
    EXPECT_EQ(registro, V{});
    EXPECT_FALSE(f->RadioButtonKcal->Checked());
    EXPECT_FALSE(f->RadioButtoncal->Checked());
    comprobarParadas();

    // The three mode buttons are one group of three.
    f->RadioButton3->SetChecked(true);
    EXPECT_EQ(registro, V{"RadioButton3"});
    EXPECT_FALSE(f->RadioButton1->Checked());
    EXPECT_FALSE(f->RadioButton2->Checked());
    comprobarParadas();

    // By the user: the checked button only takes the focus; an unchecked
    // one is checked and its handler runs once.
    registro.clear();
    Clic(f->RadioButton3);
    EXPECT_EQ(registro, V{});
    EXPECT_EQ(NombreConFoco(), "RadioButton3");
    EXPECT_TRUE(f->RadioButton3->Checked());
    Clic(f->RadioButton2);
    EXPECT_EQ(registro, V{"RadioButton2"});
    EXPECT_TRUE(f->RadioButton2->Checked());
    EXPECT_FALSE(f->RadioButton3->Checked());
    comprobarParadas();
}

// ---- About box ----

TEST_F(VentanaPrincipal, CajaAcercaDeModal) {
    TFormBrasol* f = F();
    QWidget* caja = FormAcercaDe->Widget();
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(caja->windowTitle(), QString::fromUtf8("informaci\u00f3n"));
    EXPECT_EQ(Visto(FormAcercaDe->Label1), "Voltaria");
    EXPECT_TRUE(FormAcercaDe->Label1->Widget()->font().bold());

    // Clicks and keys through the platform reach the main window while
    // nothing is modal, so the same ones ignored later mean it is blocked.
    QWindow* principal = f->Widget()->windowHandle();
    const auto centroDe = [f](const TControl* c) {
        return c->Widget()->mapTo(f->Widget(), c->Widget()->rect().center());
    };
    QTest::mouseClick(principal, Qt::LeftButton, {}, centroDe(f->BNuevosDatos));
    ASSERT_EQ(Visto(f->LabelBar), "0%");
    QTest::keyClick(principal, Qt::Key_X);
    ASSERT_EQ(f->Edit1->Text(), "x");

    QPoint movidaA;
    int vistas = 0;
    const auto inspeccionar = [&](bool primera) {
        ++vistas;
        EXPECT_TRUE(caja->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), caja);
        if (primera) {
            // Centred on the desktop the first time (to a pixel or two of
            // rounding in each direction).
            const QPoint centro = caja->screen()->availableGeometry().center();
            EXPECT_LE((caja->geometry().center() - centro).manhattanLength(), 4);
        } else {
            // Where the user left it the time before.
            EXPECT_EQ(caja->pos(), movidaA);
        }

        // The main window takes no keys and no clicks: the exit button would
        // close it, and a second click on the icon would try to show a
        // visible box modally (an error box).
        QTest::keyClick(principal, Qt::Key_Y);
        EXPECT_EQ(f->Edit1->Text(), "x");
        QTest::mouseClick(principal, Qt::LeftButton, {}, centroDe(f->BSalir));
        EXPECT_TRUE(f->Widget()->isVisible());
        QTest::mouseClick(principal, Qt::LeftButton, {}, centroDe(f->Image1));

        // Esc and Enter do nothing to the box.
        QTest::keyClick(caja->windowHandle(), Qt::Key_Escape);
        QTest::keyClick(caja->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(caja->isVisible());

        if (primera) {
            movidaA = caja->pos() + QPoint(37, 23);
            caja->move(movidaA);
            QCoreApplication::processEvents();
        }
        caja->close();
    };

    QTimer::singleShot(0, caja, [&] { inspeccionar(true); });
    Clic(f->Image1);
    // Closing hid the box and let the click return; the program goes on.
    EXPECT_EQ(vistas, 1);
    EXPECT_FALSE(caja->isVisible());
    EXPECT_NE(FormAcercaDe, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QTimer::singleShot(0, caja, [&] { inspeccionar(false); });
    Clic(f->Image1);
    EXPECT_EQ(vistas, 2);
    EXPECT_FALSE(caja->isVisible());
    EXPECT_TRUE(f->Widget()->isVisible());
}

// ---- The marker ----

TEST_F(VentanaPrincipal, MarcadorSeEnciendeSobreElIcono) {
    TFormBrasol* f = F();
    MoverRaton(f->Image1, {5, 5});
    EXPECT_EQ(f->LabelAcercaDe->FontColor(), clInfoBk);
    EXPECT_EQ(f->LabelAcercaDe->Widget()->palette().color(QPalette::WindowText), QColor(ResolverColor(clInfoBk)));
    // The marker and the name take the pointer there: nothing changes; nor
    // does leaving the window.
    MoverRaton(f->LabelAcercaDe, {2, 2});
    MoverRaton(f->Label14, {2, 2});
    EXPECT_EQ(f->LabelAcercaDe->FontColor(), clInfoBk);
}

TEST_F(VentanaPrincipal, MarcadorVuelveANegroSobreLaFranja) {
    TFormBrasol* f = F();
    MoverRaton(f->Image1, {5, 5});
    ASSERT_EQ(f->LabelAcercaDe->FontColor(), clInfoBk);
    // A bare part of the strip, between the name and the marker.
    const QPoint desnudo(200, 30);
    MoverRaton(f->Shape2, desnudo);
    ASSERT_EQ(ControlDe(QApplication::widgetAt(QCursor::pos())), f->Shape2);
    EXPECT_EQ(f->LabelAcercaDe->FontColor(), clBlack);
}

// ---- Exit ----

TEST_F(VentanaPrincipal, EscCierraSoloDesdeUnCampo) {
    struct Caso {
        const char* foco;
        bool cierra;
    };
    const Caso casos[] = {
        {"Edit1", true},         {"Edit2", true},   {"Edit3", true},
        {"BNuevosDatos", false}, {"BSalir", false}, {"RadioButton1", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.foco);
        Activar();
        Control(caso.foco)->SetFocus();
        ASSERT_EQ(NombreConFoco(), caso.foco);
        Tecla(Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(F()->Widget()->isVisible(), !caso.cierra);
    }
    // The exit button closes the window the same way.
    Activar();
    Clic(F()->BSalir);
    EXPECT_FALSE(F()->Widget()->isVisible());
}

// ---- Error box ----

TEST(CajaDeError, TextoDelMensaje) {
    const std::pair<std::string, std::string> casos[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Ends.", "Ends."},
        {"x!", "x!"},
        {"a)", "a)"},
        {"", ""},
        {"5", "5."},
        {"a-", "a-"},                           // below the full stop
        {"a/", "a/."},                          // just above it
        {"informaci\xF3n", "informaci\xF3n."},  // a letter above 127
    };
    for (const auto& [mensaje, texto] : casos) EXPECT_EQ(TApplication::TextoError(mensaje), texto) << mensaje;
}

TEST(CajaDeError, TituloDelEjecutable) {
    const std::pair<std::string, std::string> casos[] = {
        {"/usr/bin/ProyectoBrasol", "Proyectobrasol"},
        {"ProyectoBrasol.exe", "Proyectobrasol"},
        {"a.b.c", "a"},  // the first character is kept as it is
        {"/x/MAYUS", "Mayus"},
        {"/opt/v1.2/brasol.bin", "brasol"},  // a full stop in a folder does not count
    };
    for (const auto& [ruta, titulo] : casos) EXPECT_EQ(TApplication::TituloDeEjecutable(ruta), titulo) << ruta;
}

// A window whose construction fails.
class TFormFallida : public TForm {
public:
    explicit TFormFallida(TComponent* Owner);
};

TFormFallida* FormFallida = nullptr;
bool ReferenciaDuranteLaConstruccion = false;

TFormFallida::TFormFallida(TComponent* Owner) : TForm(Owner) {
    ReferenciaDuranteLaConstruccion = FormFallida == this;
    throw Exception("Prueba");
}

class Arranque : public ConCajasDeError {};

TEST_F(Arranque, FalloAlConstruirUnaVentana) {
    const int resultado = EjecutarAplicacion([] { Application->CreateForm(FormFallida); });
    EXPECT_EQ(resultado, 1);
    EXPECT_TRUE(ReferenciaDuranteLaConstruccion);
    EXPECT_EQ(FormFallida, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);

    const std::vector<CajaError> cajas = TomarCajas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "Prueba.");
    EXPECT_EQ(cajas[0].titulo, Application->Title());
    EXPECT_FALSE(Application->Title().empty());

    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
}

// Exceptions of other kinds thrown while a window is built: the box with
// their text, or a general one, and the result 1; nothing reaches
// std::terminate.
class TFormOtroFallo : public TForm {
public:
    explicit TFormOtroFallo(TComponent* Owner);
};

TFormOtroFallo* FormOtroFallo = nullptr;
std::function<void()> LanzarAlConstruir;

TFormOtroFallo::TFormOtroFallo(TComponent* Owner) : TForm(Owner) { LanzarAlConstruir(); }

TEST_F(Arranque, OtrasExcepcionesAlConstruirUnaVentana) {
    const std::pair<std::function<void()>, std::string> casos[] = {
        {[] { throw std::runtime_error("Sin recursos"); }, "Sin recursos."},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {[] { throw 42; }, "Unknown error."},
    };
    for (const auto& [lanzar, texto] : casos) {
        SCOPED_TRACE(texto);
        LanzarAlConstruir = lanzar;
        EXPECT_EQ(EjecutarAplicacion([] { Application->CreateForm(FormOtroFallo); }), 1);
        EXPECT_EQ(FormOtroFallo, nullptr);
        const std::vector<CajaError> cajas = TomarCajas();
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].texto, texto);
        EXPECT_EQ(cajas[0].titulo, Application->Title());
    }
    LanzarAlConstruir = nullptr;
}

}  // namespace
