#include "UnidadBrasol.h"

#include "Calculo.h"
#include "Definicion.h"
#include "Textos.h"
#include "UnidadAcercaDe.h"

TFormBrasol* FormBrasol = nullptr;

namespace {

SistemaUnidades SistemaDe(const TRadioButton* basicas) {
    return basicas->Checked() ? UnidadesBasicas : UnidadesPracticas;
}

// A value is accepted when it is greater than zero; a NaN never is.
bool Aceptable(double valor) { return valor > 0.0; }

}  // namespace

TFormBrasol::TFormBrasol(TComponent* Owner) : TForm(Owner) { CargarDefinicion(*this, kDefinicionFormBrasol); }

void TFormBrasol::FormCreate(TObject*) {
    Formula1->SetVisible(true);
    Formula2->SetVisible(false);
    Formula3->SetVisible(false);
    Formula4->SetVisible(false);
    Formula5->SetVisible(false);
    Formula6->SetVisible(false);
    DescribirModo();
}

// ---- The entry's tables ----

namespace {

using F = TFormBrasol;

// One layout of the entry area: the captions of the four rows (null: kept,
// the row is hidden) and the formula picture shown.
struct Disposicion {
    const char* Rotulos[4];
    CampoDe<F, TImage> Formula;
};

// A mode, with its two layouts. The three modes are tried in this order.
struct Modo {
    ModoEntrada Entrada;
    CampoDe<F, TRadioButton> Boton;
    // The basic and the practical button of the box that gives the unit
    // system, for the layout and for the heat.
    CampoDe<F, TRadioButton> Sistema[2];
    bool Cajas[4];  // GroupBoxE, GroupBoxP, GroupBoxQ, GroupBoxT shown
    // The entry rows shown, from the first: also the bar's maximum and the
    // number of fields emptied.
    int Filas;
    Disposicion Disposiciones[2];  // basic, practical
};

const Modo kModos[] = {
    {ModoRIt,
     &F::RadioButton1,
     {&F::RadioButtoncal, &F::RadioButtonKcal},
     {false, false, true, true},
     3,
     {{{"Resistencia(R) [Ohms]:", "Intensidad(I) [A]:", "Tiempo(t) [seg]:", "Calor(Q) [cal]:"}, &F::Formula1},
      {{"Resistencia(R) [Ohms]:", "Intensidad(I) [A]:", "Tiempo(t) [h]:", "Calor(Q) [Kcal]:"}, &F::Formula2}}},
    {ModoPt,
     &F::RadioButton2,
     {&F::RadioButtonW, &F::RadioButtonKW},
     {false, true, true, true},
     2,
     {{{"Potencia(P) [W]:", "Tiempo(t) [seg]:", nullptr, "Calor(Q) [cal]:"}, &F::Formula3},
      {{"Potencia(P) [KW]:", "Tiempo(t) [h]:", nullptr, "Calor(Q) [Kcal]:"}, &F::Formula4}}},
    {ModoE,
     &F::RadioButton3,
     {&F::RadioButtonJulios, &F::RadioButtonKwh},
     {true, false, true, false},
     1,
     {{{"Energ\355a(E) [J]:", nullptr, nullptr, "Calor(Q) [cal]:"}, &F::Formula5},
      {{"Energ\355a(E) [Kwh]:", nullptr, nullptr, "Calor(Q) [Kcal]:"}, &F::Formula6}}},
};

// One step of the guided entry: Enter on a field in a mode.
struct Paso {
    ModoEntrada Entrada;
    CampoDe<F, TEdit> Campo;
    const char* Sufijo[2];  // of the echo: basic, practical
    // The basic button that chooses the suffix; null when both are the same.
    CampoDe<F, TRadioButton> EligeSufijo;
    int Posicion;
    const char* Porcentaje;
    // The field that comes next; null for the step that computes the heat.
    CampoDe<F, TEdit> Siguiente;
};

const Paso kPasos[] = {
    {ModoRIt, &F::Edit1, {" Ohms", " Ohms"}, nullptr, 1, "33%", &F::Edit2},
    {ModoRIt, &F::Edit2, {" A", " A"}, nullptr, 2, "66%", &F::Edit3},
    {ModoRIt, &F::Edit3, {" seg", " h"}, &F::RadioButtonseg, 3, "100%", nullptr},
    {ModoPt, &F::Edit1, {" W", " KW"}, &F::RadioButtonW, 1, "50%", &F::Edit2},
    {ModoPt, &F::Edit2, {" seg", " h"}, &F::RadioButtonseg, 2, "100%", nullptr},
    {ModoE, &F::Edit1, {" J", " Kwh"}, &F::RadioButtonJulios, 1, "100%", nullptr},
};

const Paso* PasoDe(ModoEntrada modo, CampoDe<F, TEdit> campo) {
    for (const Paso& p : kPasos)
        if (p.Entrada == modo && p.Campo == campo) return &p;
    return nullptr;
}

// Reads the field. A value the program rejects empties the field and is not
// stored, so it can never feed a later heat; the caller then stops.
bool LeerCampo(TEdit* campo, double& dato) {
    const double valor = LeerNumero(campo->Text());
    if (!Aceptable(valor)) {
        campo->SetText("");
        return false;
    }
    dato = valor;
    return true;
}

}  // namespace

// ---- Guided entry ----

// What the three key handlers share: Esc closes the window; Enter reads and
// stores the field, then takes the step of the first checked mode that has
// one for this field.
void TFormBrasol::TeclaEnCampo(CampoEdit campo, double& dato, char Key) {
    if (Key == kTeclaEsc) {
        Close();
        return;
    }
    if (Key != kTeclaIntro || !LeerCampo(this->*campo, dato)) return;
    // The result a screen reader heard with "Nuevos Datos" goes with the
    // next entry.
    BNuevosDatos->SetContexto("");
    for (const Modo& m : kModos) {
        const Paso* p = PasoDe(m.Entrada, campo);
        if (!p || !(this->*m.Boton)->Checked()) continue;
        const char* sufijo = !p->EligeSufijo || (this->*p->EligeSufijo)->Checked() ? p->Sufijo[0] : p->Sufijo[1];
        (this->*campo)->SetText(TextoNumero(dato) + sufijo);
        if (p->Siguiente) {
            ProgressBar1->SetPosition(p->Posicion);
            LabelBar->SetCaption(p->Porcentaje);
            (this->*p->Siguiente)->SetFocus();
        } else {
            // A failure here leaves the result, the bar and the focus as
            // they were.
            ResultadoQ = CalcularQ(m.Entrada, SistemaDe(this->*m.Sistema[0]), Dato1, Dato2, Dato3);
            TextoResultado = FormatearResultado(ResultadoQ);
            LabelResultado->SetCaption(TextoResultado + (RadioButtoncal->Checked() ? " cal" : " Kcal"));
            ProgressBar1->SetPosition(p->Posicion);
            LabelBar->SetCaption(p->Porcentaje);
            // Read with the button that takes the focus, the result is
            // heard as soon as it appears.
            BNuevosDatos->SetContexto(Label4->Caption() + " " + LabelResultado->Caption());
            BNuevosDatos->SetFocus();
        }
        return;
    }
}

void TFormBrasol::Edit1KeyPress(TObject*, char& Key) { TeclaEnCampo(&TFormBrasol::Edit1, Dato1, Key); }
void TFormBrasol::Edit2KeyPress(TObject*, char& Key) { TeclaEnCampo(&TFormBrasol::Edit2, Dato2, Key); }
void TFormBrasol::Edit3KeyPress(TObject*, char& Key) { TeclaEnCampo(&TFormBrasol::Edit3, Dato3, Key); }

// ---- Mode and unit selection ----

void TFormBrasol::ReiniciarEntrada() {
    TGroupBox* const cajas[] = {GroupBoxE, GroupBoxP, GroupBoxQ, GroupBoxT};
    TLabel* const rotulos[] = {Label1, Label2, Label3, Label4};
    TEdit* const campos[] = {Edit1, Edit2, Edit3};
    for (const Modo& m : kModos) {
        if (!(this->*m.Boton)->Checked()) continue;
        for (int i = 0; i < 4; ++i) cajas[i]->SetVisible(m.Cajas[i]);
        MostrarFila(2, m.Filas >= 2);
        MostrarFila(3, m.Filas >= 3);
        ProgressBar1->SetMax(m.Filas);
        for (int s = 0; s < 2; ++s) {
            if (!(this->*m.Sistema[s])->Checked()) continue;
            const Disposicion& d = m.Disposiciones[s];
            for (int i = 0; i < 4; ++i)
                if (d.Rotulos[i]) rotulos[i]->SetCaption(d.Rotulos[i]);
            MostrarFormula(this->*d.Formula);
        }
        for (int i = 0; i < m.Filas; ++i) campos[i]->SetText("");
        LabelResultado->SetCaption("");
        ProgressBar1->SetPosition(0);
        LabelBar->SetCaption("0%");
    }
    DescribirModo();
    Edit1->SetFocus();
    // Once the focus has left "Nuevos Datos": a screen reader would read
    // the button again for a change of what it says with its name.
    BNuevosDatos->SetContexto("");
}

// The first field, where every choice sends the focus, is read by a screen
// reader with the mode and the units in force: the choice is heard.
void TFormBrasol::DescribirModo() {
    std::string modo, unidades;
    for (const Modo& m : kModos)
        if ((this->*m.Boton)->Checked()) modo = (this->*m.Boton)->Caption();
    for (const TGroupBox* caja : {GroupBoxE, GroupBoxP, GroupBoxQ, GroupBoxT}) {
        if (!caja->Visible()) continue;
        for (const TControl* c : caja->Controls())
            if (const auto* r = dynamic_cast<const TRadioButton*>(c); r && r->Checked())
                unidades += (unidades.empty() ? "" : ", ") + r->Caption();
    }
    Edit1->SetContexto(modo + ": " + unidades);
}

void TFormBrasol::MostrarFila(int fila, bool visible) {
    TLabel* etiqueta = fila == 2 ? Label2 : Label3;
    TEdit* campo = fila == 2 ? Edit2 : Edit3;
    TImage* icono = fila == 2 ? IconoEdit2 : IconoEdit3;
    etiqueta->SetVisible(visible);
    campo->SetVisible(visible);
    icono->SetVisible(visible);
}

void TFormBrasol::MostrarFormula(TImage* visible) {
    for (TImage* f : {Formula1, Formula2, Formula3, Formula4, Formula5, Formula6}) f->SetVisible(f == visible);
}

void TFormBrasol::RadioButton1Click(TObject*) { ReiniciarEntrada(); }
void TFormBrasol::RadioButton2Click(TObject*) { ReiniciarEntrada(); }
void TFormBrasol::RadioButton3Click(TObject*) { ReiniciarEntrada(); }
void TFormBrasol::BNuevosDatosClick(TObject*) { ReiniciarEntrada(); }

// Each unit handler sets the partners it names; the others follow through
// their own handlers, so one click switches all four boxes.
void TFormBrasol::RadioButtonJuliosClick(TObject*) {
    RadioButtoncal->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonKwhClick(TObject*) {
    RadioButtonKcal->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonWClick(TObject*) {
    RadioButtonseg->SetChecked(true);
    RadioButtoncal->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonKWClick(TObject*) {
    RadioButtonh->SetChecked(true);
    RadioButtonKcal->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtoncalClick(TObject*) {
    RadioButtonW->SetChecked(true);
    RadioButtonseg->SetChecked(true);
    RadioButtonJulios->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonKcalClick(TObject*) {
    RadioButtonKW->SetChecked(true);
    RadioButtonh->SetChecked(true);
    RadioButtonKwh->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonsegClick(TObject*) {
    RadioButtonW->SetChecked(true);
    RadioButtoncal->SetChecked(true);
    ReiniciarEntrada();
}

void TFormBrasol::RadioButtonhClick(TObject*) {
    RadioButtonKW->SetChecked(true);
    RadioButtonKcal->SetChecked(true);
    ReiniciarEntrada();
}

// ---- Header strip and exit ----

void TFormBrasol::Image1Click(TObject*) { FormAcercaDe->ShowModal(); }

void TFormBrasol::Image1MouseMove(TObject*, TShiftState, int, int) { LabelAcercaDe->SetFontColor(clInfoBk); }

void TFormBrasol::Shape2MouseMove(TObject*, TShiftState, int, int) { LabelAcercaDe->SetFontColor(clBlack); }

void TFormBrasol::BSalirClick(TObject*) { Close(); }
