#include "UnidadBrasol.h"

#include "Calculo.h"
#include "Definicion.h"
#include "Textos.h"
#include "UnidadAcercaDe.h"

TFormBrasol* FormBrasol = nullptr;

extern const DefForm<TFormBrasol> kDefinicionFormBrasol;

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
}

// ---- Guided entry ----

namespace {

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

void TFormBrasol::Avanzar(TEdit* campo, double dato, const char* sufijo, int posicion, const char* porcentaje,
                          TEdit* siguiente) {
    campo->SetText(TextoNumero(dato) + sufijo);
    ProgressBar1->SetPosition(posicion);
    LabelBar->SetCaption(porcentaje);
    siguiente->SetFocus();
}

void TFormBrasol::Terminar(TEdit* campo, double dato, const char* sufijo, ModoEntrada modo, SistemaUnidades sistema,
                           int posicion) {
    campo->SetText(TextoNumero(dato) + sufijo);
    // A failure here leaves the result, the bar and the focus as they were.
    ResultadoQ = CalcularQ(modo, sistema, Dato1, Dato2, Dato3);
    TextoResultado = FormatearResultado(ResultadoQ);
    LabelResultado->SetCaption(TextoResultado + (RadioButtoncal->Checked() ? " cal" : " Kcal"));
    ProgressBar1->SetPosition(posicion);
    LabelBar->SetCaption("100%");
    BNuevosDatos->SetFocus();
}

void TFormBrasol::Edit1KeyPress(TObject*, char& Key) {
    if (Key == 27) {
        Close();
        return;
    }
    if (Key != 13 || !LeerCampo(Edit1, Dato1)) return;
    if (RadioButton1->Checked()) Avanzar(Edit1, Dato1, " Ohms", 1, "33%", Edit2);
    else if (RadioButton2->Checked()) Avanzar(Edit1, Dato1, RadioButtonW->Checked() ? " W" : " KW", 1, "50%", Edit2);
    else if (RadioButton3->Checked())
        Terminar(Edit1, Dato1, RadioButtonJulios->Checked() ? " J" : " Kwh", ModoE, SistemaDe(RadioButtonJulios), 1);
}

void TFormBrasol::Edit2KeyPress(TObject*, char& Key) {
    if (Key == 27) {
        Close();
        return;
    }
    if (Key != 13 || !LeerCampo(Edit2, Dato2)) return;
    if (RadioButton1->Checked()) Avanzar(Edit2, Dato2, " A", 2, "66%", Edit3);
    else if (RadioButton2->Checked())
        Terminar(Edit2, Dato2, RadioButtonseg->Checked() ? " seg" : " h", ModoPt, SistemaDe(RadioButtonW), 2);
}

void TFormBrasol::Edit3KeyPress(TObject*, char& Key) {
    if (Key == 27) {
        Close();
        return;
    }
    if (Key != 13 || !LeerCampo(Edit3, Dato3)) return;
    if (RadioButton1->Checked())
        Terminar(Edit3, Dato3, RadioButtonseg->Checked() ? " seg" : " h", ModoRIt, SistemaDe(RadioButtoncal), 3);
}

// ---- Mode and unit selection ----

void TFormBrasol::ReiniciarEntrada() {
    if (RadioButton1->Checked()) {
        GroupBoxE->SetVisible(false);
        GroupBoxP->SetVisible(false);
        GroupBoxQ->SetVisible(true);
        GroupBoxT->SetVisible(true);
        MostrarFila(2, true);
        MostrarFila(3, true);
        ProgressBar1->SetMax(3);
        if (RadioButtoncal->Checked()) {
            Label1->SetCaption("Resistencia(R) [Ohms]:");
            Label2->SetCaption("Intensidad(I) [A]:");
            Label3->SetCaption("Tiempo(t) [seg]:");
            Label4->SetCaption("Calor(Q) [cal]:");
            MostrarFormula(Formula1);
        }
        if (RadioButtonKcal->Checked()) {
            Label1->SetCaption("Resistencia(R) [Ohms]:");
            Label2->SetCaption("Intensidad(I) [A]:");
            Label3->SetCaption("Tiempo(t) [h]:");
            Label4->SetCaption("Calor(Q) [Kcal]:");
            MostrarFormula(Formula2);
        }
        Edit1->SetText("");
        Edit2->SetText("");
        Edit3->SetText("");
        LabelResultado->SetCaption("");
        ProgressBar1->SetPosition(0);
        LabelBar->SetCaption("0%");
    }
    if (RadioButton2->Checked()) {
        GroupBoxE->SetVisible(false);
        GroupBoxP->SetVisible(true);
        GroupBoxQ->SetVisible(true);
        GroupBoxT->SetVisible(true);
        MostrarFila(2, true);
        MostrarFila(3, false);
        ProgressBar1->SetMax(2);
        if (RadioButtonW->Checked()) {
            Label1->SetCaption("Potencia(P) [W]:");
            Label2->SetCaption("Tiempo(t) [seg]:");
            Label4->SetCaption("Calor(Q) [cal]:");
            MostrarFormula(Formula3);
        }
        if (RadioButtonKW->Checked()) {
            Label1->SetCaption("Potencia(P) [KW]:");
            Label2->SetCaption("Tiempo(t) [h]:");
            Label4->SetCaption("Calor(Q) [Kcal]:");
            MostrarFormula(Formula4);
        }
        Edit1->SetText("");
        Edit2->SetText("");
        LabelResultado->SetCaption("");
        ProgressBar1->SetPosition(0);
        LabelBar->SetCaption("0%");
    }
    if (RadioButton3->Checked()) {
        GroupBoxE->SetVisible(true);
        GroupBoxP->SetVisible(false);
        GroupBoxQ->SetVisible(true);
        GroupBoxT->SetVisible(false);
        MostrarFila(2, false);
        MostrarFila(3, false);
        ProgressBar1->SetMax(1);
        if (RadioButtonJulios->Checked()) {
            Label1->SetCaption("Energ\355a(E) [J]:");
            Label4->SetCaption("Calor(Q) [cal]:");
            MostrarFormula(Formula5);
        }
        if (RadioButtonKwh->Checked()) {
            Label1->SetCaption("Energ\355a(E) [Kwh]:");
            Label4->SetCaption("Calor(Q) [Kcal]:");
            MostrarFormula(Formula6);
        }
        Edit1->SetText("");
        LabelResultado->SetCaption("");
        ProgressBar1->SetPosition(0);
        LabelBar->SetCaption("0%");
    }
    Edit1->SetFocus();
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
