// The main window: the entry fields, the unit and mode choices, the result.
#pragma once

#include "BarraProgreso.h"
#include "Calculo.h"
#include "ControlesEstandar.h"
#include "ControlesExtra.h"
#include "Formularios.h"

// Two paths change the window. Enter in a field goes to TeclaEnCampo, which stores the value and
// then moves the focus on or computes the heat. A click on a mode, a unit or "Nuevos Datos" ends
// in ReiniciarEntrada, which lays out the entry area again. The controls are members because the
// tables reach them as pointers to members.
class TFormBrasol : public TForm {
public:
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TLabel* Label4 = nullptr;
    TButton* BSalir = nullptr;
    TLabel* Label5 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* LabelResultado = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TButton* BNuevosDatos = nullptr;
    TLabel* LabelBar = nullptr;
    TShape* Shape2 = nullptr;
    TLabel* Label14 = nullptr;
    TLabel* LabelAcercaDe = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TGroupBox* GroupBoxE = nullptr;
    TRadioButton* RadioButtonJulios = nullptr;
    TRadioButton* RadioButtonKwh = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton3 = nullptr;
    TShape* Shape1 = nullptr;
    TGroupBox* GroupBoxP = nullptr;
    TRadioButton* RadioButtonW = nullptr;
    TRadioButton* RadioButtonKW = nullptr;
    TGroupBox* GroupBoxQ = nullptr;
    // Besides its own box, this button chooses " cal" or " Kcal" after the result and, in the
    // first mode, the unit system of the calculation.
    TRadioButton* RadioButtoncal = nullptr;
    TRadioButton* RadioButtonKcal = nullptr;
    TGroupBox* GroupBoxT = nullptr;
    TRadioButton* RadioButtonseg = nullptr;
    TRadioButton* RadioButtonh = nullptr;
    TLabel* Label3 = nullptr;
    // Rows two and three have named Enter pictures because MostrarFila hides them with their row;
    // the first row's picture needs no member.
    TImage* IconoEdit3 = nullptr;
    TEdit* Edit3 = nullptr;
    TImage* IconoEdit2 = nullptr;
    TImage* Formula1 = nullptr;
    TImage* Formula2 = nullptr;
    TImage* Formula3 = nullptr;
    TImage* Formula4 = nullptr;
    TImage* Formula5 = nullptr;
    TImage* Formula6 = nullptr;

    void BSalirClick(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);
    void Edit2KeyPress(TObject* Sender, char& Key);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);
    void BNuevosDatosClick(TObject* Sender);
    void Image1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void RadioButtonJuliosClick(TObject* Sender);
    void RadioButtonKwhClick(TObject* Sender);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Shape2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void RadioButtonKWClick(TObject* Sender);
    void RadioButtonWClick(TObject* Sender);
    void RadioButtonsegClick(TObject* Sender);
    void RadioButtonhClick(TObject* Sender);
    void RadioButtoncalClick(TObject* Sender);
    void RadioButtonKcalClick(TObject* Sender);
    void Edit3KeyPress(TObject* Sender, char& Key);

    explicit TFormBrasol(TComponent* Owner);

    // Empties only the rows the mode shows: with RadioButton2 checked, Edit1 and Edit2 are cleared
    // and the hidden Edit3 keeps its text.
    void ReiniciarEntrada();

private:
    using CampoEdit = TEdit* TFormBrasol::*;
    // The field comes as a pointer to member so that it can be compared with the rows of kPasos.
    // dato changes only for an accepted value: "0" empties the field and leaves dato as it was.
    void TeclaEnCampo(CampoEdit campo, double& dato, char Key);
    // Takes 2 or 3: whatever is not 2 acts on the third row.
    void MostrarFila(int fila, bool visible);
    // Compares pointers, so an image outside the six would hide them all.
    void MostrarFormula(TImage* visible);
    // Reads only visible unit boxes, so their visibility must be set first. Potencia with
    // practical units gives "Potencia y Tiempo: KW, Kcal, horas".
    void DescribirModo();
};

extern TFormBrasol* FormBrasol;

// The window's definition, in UnidadBrasolDefinicion.cpp: the window loads
// it, and the window tests read its controls from it. Its type is complete
// where Definicion.h is included.
template <class F>
struct DefForm;
extern const DefForm<TFormBrasol> kDefinicionFormBrasol;
