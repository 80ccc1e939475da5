// The about box.
#pragma once

#include "ControlesEstandar.h"
#include "Formularios.h"

// The constructor fills the form from a table whose rows name these labels as members.
class TFormAcercaDe : public TForm {
public:
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

    explicit TFormAcercaDe(TComponent* Owner);
};

extern TFormAcercaDe* FormAcercaDe;
