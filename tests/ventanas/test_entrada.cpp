// The guided entry and the choice of mode and units, typed and clicked the
// way a person does it.
#include "Entorno.h"

#include "Calculo.h"
#include "Textos.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Entrada = VentanaPrincipal;
using V = std::vector<std::string>;

ModoEntrada ModoActual(const TFormBrasol* f) {
    if (f->RadioButton2->Checked()) return ModoPt;
    if (f->RadioButton3->Checked()) return ModoE;
    return ModoRIt;
}

// The layout that mode and units call for, whichever way they were reached.
void ComprobarDisposicion(const TFormBrasol* f) {
    EXPECT_EQ(f->RadioButton1->Checked() + f->RadioButton2->Checked() + f->RadioButton3->Checked(), 1);
    const bool basicas = f->RadioButtoncal->Checked();
    EXPECT_NE(f->RadioButtoncal->Checked(), f->RadioButtonKcal->Checked());
    for (const TRadioButton* r : {f->RadioButtonJulios, f->RadioButtonW, f->RadioButtonseg})
        EXPECT_EQ(r->Checked(), basicas) << r->Name() << " disagrees with the heat box";
    for (const TRadioButton* r : {f->RadioButtonKwh, f->RadioButtonKW, f->RadioButtonh})
        EXPECT_EQ(r->Checked(), !basicas) << r->Name() << " disagrees with the heat box";

    const ModoEntrada modo = ModoActual(f);
    const TImage* formulas[] = {f->Formula1, f->Formula2, f->Formula3, f->Formula4, f->Formula5, f->Formula6};
    const int correcta = 2 * static_cast<int>(modo) + (basicas ? 0 : 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(formulas[i]->Showing(), i == correcta) << formulas[i]->Name();

    EXPECT_EQ(f->GroupBoxE->Showing(), modo == ModoE);
    EXPECT_EQ(f->GroupBoxP->Showing(), modo == ModoPt);
    EXPECT_TRUE(f->GroupBoxQ->Showing());
    EXPECT_EQ(f->GroupBoxT->Showing(), modo != ModoE);

    const bool fila2 = f->Edit2->Showing();
    const bool fila3 = f->Edit3->Showing();
    EXPECT_EQ(fila2, modo != ModoE);
    EXPECT_EQ(fila3, modo == ModoRIt);
    for (const TControl* c : {static_cast<const TControl*>(f->Label2), static_cast<const TControl*>(f->IconoEdit2)})
        EXPECT_EQ(c->Showing(), fila2) << c->Name();
    for (const TControl* c : {static_cast<const TControl*>(f->Label3), static_cast<const TControl*>(f->IconoEdit3)})
        EXPECT_EQ(c->Showing(), fila3) << c->Name();
    EXPECT_TRUE(f->Edit1->Showing());
    EXPECT_EQ(f->ProgressBar1->Max(), 1 + fila2 + fila3);
}

// ---- One entry in each of the six layouts ----

struct Paso {
    const char* campo;
    const char* tecleo;
    const char* ecoIngles;
    const char* ecoEspanol;
    const char* barra;
};

struct Combinacion {
    const char* nombre;
    V clics;  // how the user gets there
    const char* label1;
    const char* label2;  // null: the row is hidden
    const char* label3;
    const char* label4;
    std::vector<Paso> pasos;
    const char* resultadoIngles;
    const char* resultadoEspanol;
};

const Combinacion kCombinaciones[] = {
    {"ResistenciaBasicas",
     {},
     "Resistencia(R) [Ohms]:",
     "Intensidad(I) [A]:",
     "Tiempo(t) [seg]:",
     "Calor(Q) [cal]:",
     {{"Edit1", "10", "10 Ohms", "10 Ohms", "33%"},
      {"Edit2", "2", "2 A", "2 A", "66%"},
      {"Edit3", "60", "60 seg", "60 seg", "100%"}},
     "576.00 cal",
     "576,00 cal"},
    {"ResistenciaPracticas",
     {"RadioButton3", "RadioButtonKwh", "RadioButton1"},
     "Resistencia(R) [Ohms]:",
     "Intensidad(I) [A]:",
     "Tiempo(t) [h]:",
     "Calor(Q) [Kcal]:",
     {{"Edit1", "10", "10 Ohms", "10 Ohms", "33%"},
      {"Edit2", "2", "2 A", "2 A", "66%"},
      {"Edit3", "1", "1 h", "1 h", "100%"}},
     "34.56 Kcal",
     "34,56 Kcal"},
    {"PotenciaBasicas",
     {"RadioButton2"},
     "Potencia(P) [W]:",
     "Tiempo(t) [seg]:",
     nullptr,
     "Calor(Q) [cal]:",
     {{"Edit1", "100", "100 W", "100 W", "50%"}, {"Edit2", "60", "60 seg", "60 seg", "100%"}},
     "1,440.00 cal",
     "1.440,00 cal"},
    {"PotenciaPracticas",
     {"RadioButtonKcal", "RadioButton2"},
     "Potencia(P) [KW]:",
     "Tiempo(t) [h]:",
     nullptr,
     "Calor(Q) [Kcal]:",
     {{"Edit1", "2", "2 KW", "2 KW", "50%"}, {"Edit2", "3", "3 h", "3 h", "100%"}},
     "5,184.00 Kcal",
     "5.184,00 Kcal"},
    {"EnergiaBasicas",
     {"RadioButton3"},
     "Energ\355a(E) [J]:",
     nullptr,
     nullptr,
     "Calor(Q) [cal]:",
     {{"Edit1", "1000", "1000 J", "1000 J", "100%"}},
     "240.00 cal",
     "240,00 cal"},
    {"EnergiaPracticas",
     {"RadioButtonh", "RadioButton3"},
     "Energ\355a(E) [Kwh]:",
     nullptr,
     nullptr,
     "Calor(Q) [Kcal]:",
     {{"Edit1", "2.5", "2.5 Kwh", "2,5 Kwh", "100%"}},
     "2,160.00 Kcal",
     "2.160,00 Kcal"},
};

void PrintTo(const Combinacion& c, std::ostream* os) { *os << c.nombre; }

class SeisDisposiciones : public Entrada, public ::testing::WithParamInterface<std::tuple<Combinacion, bool>> {};

TEST_P(SeisDisposiciones, UnaEntradaCompletaYOtraVez) {
    const auto& [c, espanol] = GetParam();
    TFormBrasol* f = F();
    for (const std::string& nombre : c.clics) Clic(nombre);

    // The layout.
    ComprobarDisposicion(f);
    EXPECT_EQ(Visto(f->Label1), c.label1);
    if (c.label2) {
        EXPECT_EQ(Visto(f->Label2), c.label2);
    }
    if (c.label3) {
        EXPECT_EQ(Visto(f->Label3), c.label3);
    }
    EXPECT_EQ(Visto(f->Label4), c.label4);
    EXPECT_EQ(f->ProgressBar1->Max(), static_cast<int>(c.pasos.size()));
    EXPECT_EQ(f->ProgressBar1->Position(), 0);
    EXPECT_EQ(Visto(f->LabelBar), c.clics.empty() ? "[]" : "0%");
    if (espanol) Separadores(',', '.');

    // Field by field, each echoed with its unit, the focus moving on.
    for (std::size_t i = 0; i < c.pasos.size(); ++i) {
        const Paso& p = c.pasos[i];
        SCOPED_TRACE(p.campo);
        ASSERT_EQ(NombreConFoco(), p.campo);
        Confirmar(p.tecleo);
        EXPECT_EQ(static_cast<TEdit*>(Control(p.campo))->Text(), espanol ? p.ecoEspanol : p.ecoIngles);
        EXPECT_EQ(f->ProgressBar1->Position(), static_cast<int>(i + 1));
        EXPECT_EQ(Visto(f->LabelBar), p.barra);
        if (i + 1 < c.pasos.size()) {
            EXPECT_EQ(NombreConFoco(), c.pasos[i + 1].campo);
        }
    }
    const std::string resultado = espanol ? c.resultadoEspanol : c.resultadoIngles;
    EXPECT_EQ(Visto(f->LabelResultado), resultado);
    EXPECT_EQ(TextoResultado, resultado.substr(0, resultado.find(' ')));
    ASSERT_EQ(NombreConFoco(), "BNuevosDatos");

    // Enter on "Nuevos Datos" starts again; the stored values stay.
    const double antes[] = {Dato1, Dato2, Dato3, ResultadoQ};
    Intro();
    for (const Paso& p : c.pasos) EXPECT_EQ(static_cast<TEdit*>(Control(p.campo))->Text(), "") << p.campo;
    EXPECT_EQ(Visto(f->LabelResultado), "");
    EXPECT_EQ(f->ProgressBar1->Position(), 0);
    EXPECT_EQ(Visto(f->LabelBar), "0%");
    EXPECT_EQ(NombreConFoco(), "Edit1");
    const double despues[] = {Dato1, Dato2, Dato3, ResultadoQ};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(antes[i], despues[i]) << i;
    ComprobarDisposicion(f);
}

INSTANTIATE_TEST_SUITE_P(Entrada, SeisDisposiciones,
                         ::testing::Combine(::testing::ValuesIn(kCombinaciones), ::testing::Bool()),
                         [](const auto& fila) {
                             return std::string(std::get<0>(fila.param).nombre) +
                                    (std::get<1>(fila.param) ? "_Espanol" : "_Ingles");
                         });

// ---- The unit cascade ----

struct Cascada {
    const char* boton;
    V preparacion;  // mode and units before the click
    V orden;        // handlers in the order they start
    V formulas;     // the picture each of the four restarts leaves
};

void PrintTo(const Cascada& c, std::ostream* os) { *os << c.boton; }

class CascadaDeUnidades : public Entrada, public ::testing::WithParamInterface<Cascada> {};

std::string FormulaVisible(const TFormBrasol* f) {
    std::string visibles;
    for (const TImage* i : {f->Formula1, f->Formula2, f->Formula3, f->Formula4, f->Formula5, f->Formula6})
        if (i->Visible()) visibles += (visibles.empty() ? "" : "+") + i->Name();
    return visibles;
}

TEST_P(CascadaDeUnidades, UnClicCambiaLasCuatroCajas) {
    const Cascada& c = GetParam();
    TFormBrasol* f = F();
    for (const std::string& nombre : c.preparacion) Clic(nombre);
    const bool basicasAntes = f->RadioButtoncal->Checked();
    Dato1 = 1.0;
    Dato2 = 2.0;
    Dato3 = 3.0;

    // Each unit handler records that it started, then runs as built.
    V iniciados;
    for (TRadioButton* r : {f->RadioButtonJulios, f->RadioButtonKwh, f->RadioButtonW, f->RadioButtonKW,
                            f->RadioButtoncal, f->RadioButtonKcal, f->RadioButtonseg, f->RadioButtonh}) {
        r->OnClick = [&iniciados, r, original = r->OnClick](TObject* s) {
            iniciados.push_back(r->Name() + "Click");
            original(s);
        };
    }
    // Every restart empties Edit1: each time it does, note the picture it
    // left and put a mark back, so that the next restart shows again.
    V reinicios;
    auto* linea = static_cast<QLineEdit*>(f->Edit1->Widget());
    f->Edit1->SetText("x");
    QObject::connect(linea, &QLineEdit::textChanged, linea, [&reinicios, linea, f](const QString& t) {
        if (!t.isEmpty()) return;
        reinicios.push_back(FormulaVisible(f));
        const QSignalBlocker bloqueo(linea);
        linea->setText(QStringLiteral("x"));
    });

    Clic(c.boton);

    EXPECT_EQ(iniciados, c.orden);
    EXPECT_EQ(reinicios, c.formulas);
    EXPECT_NE(f->RadioButtoncal->Checked(), basicasAntes);
    ComprobarDisposicion(f);
    EXPECT_EQ(Visto(f->LabelBar), "0%");
    EXPECT_EQ(NombreConFoco(), "Edit1");
    EXPECT_EQ(Dato1, 1.0);
    EXPECT_EQ(Dato2, 2.0);
    EXPECT_EQ(Dato3, 3.0);
}

const V kCuatro1 = {"Formula1", "Formula1", "Formula1", "Formula1"};
const V kCuatro2 = {"Formula2", "Formula2", "Formula2", "Formula2"};
const V kCuatro3 = {"Formula3", "Formula3", "Formula3", "Formula3"};
const V kCuatro4 = {"Formula4", "Formula4", "Formula4", "Formula4"};
const V kCuatro5 = {"Formula5", "Formula5", "Formula5", "Formula5"};
const V kCuatro6 = {"Formula6", "Formula6", "Formula6", "Formula6"};

INSTANTIATE_TEST_SUITE_P(
    Entrada, CascadaDeUnidades,
    ::testing::Values(
        Cascada{"RadioButtonKwh",
                {"RadioButton3"},
                {"RadioButtonKwhClick", "RadioButtonKcalClick", "RadioButtonKWClick", "RadioButtonhClick"},
                kCuatro6},
        Cascada{"RadioButtonKW",
                {"RadioButton2"},
                {"RadioButtonKWClick", "RadioButtonhClick", "RadioButtonKcalClick", "RadioButtonKwhClick"},
                kCuatro4},
        // In mode E the first two restarts come before the energy box has
        // switched, so they still lay out the old units.
        Cascada{"RadioButtonKcal",
                {"RadioButton3"},
                {"RadioButtonKcalClick", "RadioButtonKWClick", "RadioButtonhClick", "RadioButtonKwhClick"},
                {"Formula5", "Formula5", "Formula6", "Formula6"}},
        Cascada{"RadioButtonh",
                {},
                {"RadioButtonhClick", "RadioButtonKWClick", "RadioButtonKcalClick", "RadioButtonKwhClick"},
                kCuatro2},
        Cascada{"RadioButtonJulios",
                {"RadioButton3", "RadioButtonKwh"},
                {"RadioButtonJuliosClick", "RadioButtoncalClick", "RadioButtonWClick", "RadioButtonsegClick"},
                kCuatro5},
        Cascada{"RadioButtonW",
                {"RadioButton2", "RadioButtonKW"},
                {"RadioButtonWClick", "RadioButtonsegClick", "RadioButtoncalClick", "RadioButtonJuliosClick"},
                kCuatro3},
        Cascada{"RadioButtoncal",
                {"RadioButtonKcal", "RadioButton3"},
                {"RadioButtoncalClick", "RadioButtonWClick", "RadioButtonsegClick", "RadioButtonJuliosClick"},
                {"Formula6", "Formula6", "Formula5", "Formula5"}},
        Cascada{"RadioButtonseg",
                {"RadioButtonh"},
                {"RadioButtonsegClick", "RadioButtonWClick", "RadioButtoncalClick", "RadioButtonJuliosClick"},
                kCuatro1}),
    [](const auto& fila) { return std::string(fila.param.boton); });

TEST_F(Entrada, ClicsAlAzarMantienenLaDisposicion) {
    TFormBrasol* f = F();
    Dato1 = 1.5;
    Dato2 = 2.5;
    Dato3 = 3.5;
    const std::vector<TRadioButton*> botones = {
        f->RadioButton1,    f->RadioButton2,   f->RadioButton3,  f->RadioButtonJulios,
        f->RadioButtonKwh,  f->RadioButtonW,   f->RadioButtonKW, f->RadioButtoncal,
        f->RadioButtonKcal, f->RadioButtonseg, f->RadioButtonh,
    };
    std::mt19937 azar(20260415);
    for (int paso = 0; paso < 300 && !HasFailure(); ++paso) {
        std::vector<TRadioButton*> visibles;
        for (TRadioButton* b : botones)
            if (b->Showing()) visibles.push_back(b);
        std::uniform_int_distribution<std::size_t> elegir(0, visibles.size() - 1);
        TRadioButton* b = visibles[elegir(azar)];
        SCOPED_TRACE("step " + std::to_string(paso) + ": " + b->Name());
        Clic(b);
        ComprobarDisposicion(f);
        EXPECT_TRUE(b->Checked());
    }
    EXPECT_EQ(Dato1, 1.5);
    EXPECT_EQ(Dato2, 2.5);
    EXPECT_EQ(Dato3, 3.5);
}

// A click on the checked button of a group moves the focus and nothing else.
TEST_F(Entrada, ClicEnElBotonMarcadoSoloMueveElFoco) {
    TFormBrasol* f = F();
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    for (const char* boton : {"RadioButton1", "RadioButtoncal", "RadioButtonseg"}) {
        SCOPED_TRACE(boton);
        Clic(boton);
        EXPECT_EQ(NombreConFoco(), boton);
        EXPECT_EQ(f->Edit1->Text(), "10 Ohms");
        EXPECT_EQ(f->Edit3->Text(), "60 seg");
        EXPECT_EQ(Visto(f->LabelResultado), "576.00 cal");
        EXPECT_EQ(f->ProgressBar1->Position(), 3);
        EXPECT_EQ(Visto(f->LabelBar), "100%");
    }
}

// Hidden rows keep their text and caption until a mode that shows them
// starts again.
TEST_F(Entrada, LasFilasOcultasConservanSuTexto) {
    TFormBrasol* f = F();
    f->Edit2->SetFocus();
    Teclear("7");
    f->Edit3->SetFocus();
    Teclear("8");
    Clic("RadioButton3");
    EXPECT_EQ(f->Edit2->Text(), "7");
    EXPECT_EQ(f->Edit3->Text(), "8");
    Clic("RadioButton2");
    EXPECT_EQ(f->Edit2->Text(), "");
    EXPECT_EQ(f->Edit3->Text(), "8");
    EXPECT_EQ(Visto(f->Label3), "Tiempo(t) [seg]:");
    Clic("RadioButtonKW");
    EXPECT_EQ(Visto(f->Label3), "Tiempo(t) [seg]:");
    Clic("RadioButton1");
    EXPECT_EQ(f->Edit3->Text(), "");
    EXPECT_EQ(Visto(f->Label3), "Tiempo(t) [h]:");
}

// ---- Failures ----

// Overflow and invalid operations, in the reading and in the heat, and the
// infinities that get through: what the user sees once the steps are done.
// A step "@Name" clicks that control, "\t" is Tab and "\n" Enter on what the
// field holds; any other text is typed over the field with the focus and
// confirmed with Enter.
struct Fallo {
    const char* nombre;
    V pasos;
    const char* caja;  // the error box's text; null: none shows
    const char* foco;
    V textos;  // Edit1, Edit2, Edit3
    double datos[3];
    int posicion;
    const char* barra;
    const char* resultado;
    std::optional<double> q;  // empty: not compared
    const char* textoResultado;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const Fallo kFallos[] = {
    {"DesbordamientoEnElUltimoCampo",
     {"1e300", "1e300", "1e300"},
     "Floating point overflow.",
     "Edit3",
     {"1E300 Ohms", "1E300 A", "1E300 seg"},
     {1e300, 1e300, 1e300},
     2,
     "66%",
     "[]",
     0.0,
     ""},
    // The window goes on: a small current makes the same echo computable.
    {"DesbordamientoYLuegoUnaIntensidadPequena",
     {"1e300", "1e300", "1e300", "@Edit2", "1e-300", "\n"},
     "Floating point overflow.",
     "BNuevosDatos",
     {"1E300 Ohms", "1E-300 A", "1E300 seg"},
     {1e300, 1e-300, 1e300},
     3,
     "100%",
     "0.24 cal",
     std::nullopt,
     "0.24"},
    // Edit2 never confirmed: its stored 0 meets the infinity.
    {"InfinitoPorCero",
     {"+INF", "\t", "5"},
     "Invalid floating point operation.",
     "Edit3",
     {"INF Ohms", "", "5 seg"},
     {kInf, 0, 5},
     1,
     "33%",
     "[]",
     0.0,
     ""},
    {"InfinitoEnEnergia",
     {"@RadioButton3", "+INF"},
     nullptr,
     "BNuevosDatos",
     {"INF J", "", ""},
     {kInf, 0, 0},
     1,
     "100%",
     "INF cal",
     kInf,
     "INF"},
    // The echo reads back as 0 (the word has no sign): rejected, not stored.
    {"InfinitoEnEnergiaConfirmadoOtraVez",
     {"@RadioButton3", "+INF", "@Edit1", "\n"},
     nullptr,
     "Edit1",
     {"", "", ""},
     {kInf, 0, 0},
     1,
     "100%",
     "INF cal",
     kInf,
     "INF"},
    {"LecturaQueDesborda",
     {"10", "@Edit1", "2e4932"},
     "Floating point overflow.",
     "Edit1",
     {"2e4932", "", ""},
     {10, 0, 0},
     1,
     "33%",
     "[]",
     0.0,
     ""},
};

void PrintTo(const Fallo& c, std::ostream* os) { *os << c.nombre; }

class FallosEInfinitos : public Entrada, public ::testing::WithParamInterface<Fallo> {};

TEST_P(FallosEInfinitos, LoQueQuedaALaVista) {
    const Fallo& c = GetParam();
    TFormBrasol* f = F();
    for (const std::string& paso : c.pasos) {
        if (paso == "\t") Tecla(Qt::Key_Tab);
        else if (paso == "\n") Intro();
        else if (paso.starts_with('@')) Clic(paso.substr(1));
        else Reescribir(paso);
    }
    const std::vector<CajaError> cajas = TomarCajas();
    if (c.caja) {
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].texto, c.caja);
        EXPECT_EQ(cajas[0].titulo, Application->Title());
    } else {
        EXPECT_TRUE(cajas.empty());
    }
    EXPECT_EQ(NombreConFoco(), c.foco);
    EXPECT_EQ((V{f->Edit1->Text(), f->Edit2->Text(), f->Edit3->Text()}), c.textos);
    EXPECT_EQ(Dato1, c.datos[0]);
    EXPECT_EQ(Dato2, c.datos[1]);
    EXPECT_EQ(Dato3, c.datos[2]);
    EXPECT_EQ(f->ProgressBar1->Position(), c.posicion);
    EXPECT_EQ(Visto(f->LabelBar), c.barra);
    EXPECT_EQ(Visto(f->LabelResultado), c.resultado);
    if (c.q) {
        EXPECT_EQ(ResultadoQ, *c.q);
    }
    EXPECT_EQ(TextoResultado, c.textoResultado);
}

INSTANTIATE_TEST_SUITE_P(Entrada, FallosEInfinitos, ::testing::ValuesIn(kFallos),
                         [](const auto& fila) { return std::string(fila.param.nombre); });

TEST_F(Entrada, UnValorRechazadoSoloVaciaSuCampo) {
    TFormBrasol* f = F();
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    ASSERT_EQ(Visto(f->LabelResultado), "576.00 cal");
    const char* campos[] = {"Edit1", "Edit2", "Edit3"};
    const char* rechazados[] = {"-5", "0", "", "+NAN", "abc", "-INF", "0,5"};
    for (const char* campo : campos) {
        for (const char* texto : rechazados) {
            SCOPED_TRACE(std::string(campo) + " \"" + texto + "\"");
            Clic(campo);
            Reescribir(texto);
            EXPECT_EQ(static_cast<TEdit*>(Control(campo))->Text(), "");
            EXPECT_EQ(Dato1, 10.0);
            EXPECT_EQ(Dato2, 2.0);
            EXPECT_EQ(Dato3, 60.0);
            EXPECT_EQ(ResultadoQ, 576.0);
            EXPECT_EQ(Visto(f->LabelResultado), "576.00 cal");
            EXPECT_EQ(f->ProgressBar1->Position(), 3);
            EXPECT_EQ(Visto(f->LabelBar), "100%");
            EXPECT_EQ(NombreConFoco(), campo);
        }
    }
    // No error box, not even for the NaN.
}

// A rejected value never feeds a later heat: the former one does.
TEST_F(Entrada, UnNegativoRechazadoNoSeGuarda) {
    TFormBrasol* f = F();
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    Intro();  // Nuevos Datos
    ASSERT_EQ(NombreConFoco(), "Edit1");
    Confirmar("-5");
    EXPECT_EQ(f->Edit1->Text(), "");
    EXPECT_EQ(NombreConFoco(), "Edit1");
    EXPECT_EQ(Visto(f->LabelBar), "0%");
    Tecla(Qt::Key_Tab);
    Confirmar("2");
    Confirmar("10");
    EXPECT_EQ(Visto(f->LabelResultado), "96.00 cal");  // 0.24 * 10 * 2 * 2 * 10, never -48
}

// Fields may be confirmed in any order; unconfirmed ones count as stored.
TEST_F(Entrada, FueraDeOrden) {
    TFormBrasol* f = F();
    Clic(f->Edit3);
    Confirmar("5");
    EXPECT_EQ(f->Edit3->Text(), "5 seg");
    EXPECT_EQ(Visto(f->LabelResultado), "0.00E+00 cal");
    EXPECT_EQ(f->ProgressBar1->Position(), 3);
    EXPECT_EQ(Visto(f->LabelBar), "100%");
    EXPECT_EQ(NombreConFoco(), "BNuevosDatos");
}

TEST_F(Entrada, VolverAtrasTrasUnResultado) {
    TFormBrasol* f = F();
    Confirmar("10");
    Confirmar("2");
    Confirmar("60");
    Clic(f->Edit1);
    Intro();  // the echo "10 Ohms" reads back as 10
    EXPECT_EQ(f->Edit1->Text(), "10 Ohms");
    EXPECT_EQ(Dato1, 10.0);
    EXPECT_EQ(f->ProgressBar1->Position(), 1);
    EXPECT_EQ(Visto(f->LabelBar), "33%");
    EXPECT_EQ(NombreConFoco(), "Edit2");
    EXPECT_EQ(Visto(f->LabelResultado), "576.00 cal");
}

// A change of the desktop's regional settings reaches the program as Qt's
// locale-change notice: the next echo and result use the new separators,
// while what is already on the screen stays as it was written.
TEST_F(Entrada, CambioDeConfiguracionRegional) {
    TFormBrasol* f = F();
    Confirmar("2.5");
    EXPECT_EQ(f->Edit1->Text(), "2.5 Ohms");
    FijarFuenteLocale([] { return RespuestaLocale{",", "."}; });
    QEvent aviso(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &aviso);
    FijarFuenteLocale({});
    EXPECT_EQ(SeparadorDecimal, ',');
    EXPECT_EQ(SeparadorMiles, '.');
    Confirmar("1.5");
    Confirmar("1000");
    EXPECT_EQ(f->Edit1->Text(), "2.5 Ohms");
    EXPECT_EQ(f->Edit2->Text(), "1,5 A");
    EXPECT_EQ(Visto(f->LabelResultado), "1.350,00 cal");
}

}  // namespace

// ---- Keys that choose and press ----

namespace {

// The arrow keys move the check round each group, wrapping at its ends, and
// the new choice starts the same cascade as a click: the layout follows, the
// entry starts again and the focus goes to the first field.
TEST_F(Entrada, FlechasEnCadaGrupo) {
    struct Caso {
        const char* modo;  // the mode that shows the group
        V grupo;           // in tab order
    };
    const Caso casos[] = {
        {"RadioButton1", {"RadioButton1", "RadioButton2", "RadioButton3"}},
        {"RadioButton1", {"RadioButtoncal", "RadioButtonKcal"}},
        {"RadioButton1", {"RadioButtonseg", "RadioButtonh"}},
        {"RadioButton3", {"RadioButtonJulios", "RadioButtonKwh"}},
        {"RadioButton2", {"RadioButtonW", "RadioButtonKW"}},
    };
    const int teclas[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left};
    TFormBrasol* f = F();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.grupo.front());
        Clic(caso.modo);
        Clic(caso.grupo.front());
        const auto n = static_cast<int>(caso.grupo.size());
        int i = 0;
        for (int tecla : teclas) {
            const bool adelante = tecla == Qt::Key_Down || tecla == Qt::Key_Right;
            for (int vez = 0; vez < n; ++vez) {
                Clic("Edit1");
                Confirmar("10");
                ASSERT_EQ(f->ProgressBar1->Position(), 1);
                Control(caso.grupo[static_cast<std::size_t>(i)])->SetFocus();
                Tecla(tecla);
                QCoreApplication::processEvents();
                i = (i + (adelante ? 1 : n - 1)) % n;
                const std::string esperado = caso.grupo[static_cast<std::size_t>(i)];
                SCOPED_TRACE(esperado);
                EXPECT_TRUE(static_cast<TRadioButton*>(Control(esperado))->Checked());
                ComprobarDisposicion(f);
                EXPECT_EQ(NombreConFoco(), "Edit1");
                EXPECT_EQ(f->Edit1->Text(), "");
                EXPECT_EQ(f->ProgressBar1->Position(), 0);
            }
        }
    }
}

// A plain letter presses the button it is the accelerator of, unless the
// focus is in a field, which takes it as text; Shift changes nothing.
TEST_F(Entrada, LetraSolaPulsaSuBotonFueraDeLosCampos) {
    enum Efecto { Escribe, Nuevos, Sale };
    struct Caso {
        const char* foco;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        Efecto efecto;
    };
    const Caso casos[] = {
        {"Edit1", Qt::Key_N, Qt::NoModifier, Escribe},        {"Edit1", Qt::Key_S, Qt::NoModifier, Escribe},
        {"BSalir", Qt::Key_N, Qt::NoModifier, Nuevos},        {"RadioButton2", Qt::Key_N, Qt::NoModifier, Nuevos},
        {"BNuevosDatos", Qt::Key_S, Qt::NoModifier, Sale},    {"BNuevosDatos", Qt::Key_S, Qt::ShiftModifier, Sale},
        {"RadioButtonKcal", Qt::Key_S, Qt::NoModifier, Sale},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.foco) + (caso.tecla == Qt::Key_N ? " n" : " s"));
        Activar();
        TFormBrasol* f = F();
        Clic("Edit1");
        Reescribir("");
        Confirmar("10");
        Control(caso.foco)->SetFocus();
        ASSERT_EQ(NombreConFoco(), caso.foco);
        Tecla(caso.tecla, caso.mod);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->Widget()->isVisible(), caso.efecto != Sale);
        if (caso.efecto == Escribe) {
            EXPECT_EQ(NombreConFoco(), caso.foco);
            EXPECT_EQ(f->Edit1->Text().back(), caso.tecla == Qt::Key_N ? 'n' : 's');
            EXPECT_EQ(f->ProgressBar1->Position(), 1);
        } else if (caso.efecto == Nuevos) {
            EXPECT_EQ(NombreConFoco(), "Edit1");
            EXPECT_EQ(f->Edit1->Text(), "");
            EXPECT_EQ(f->ProgressBar1->Position(), 0);
        }
    }
}

}  // namespace
