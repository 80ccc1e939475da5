/*
 * Builds the about box from constant tables instead of code. The constructor passes the new form
 * and kDefinicion to CargarDefinicion; kDefinicion holds the window's own properties and points to
 * kControles, whose rows tie each label's place, text and font to a member of the form. No row has
 * a handler, so the box only shows text.
 */
#include "UnidadAcercaDe.h"

#include "Definicion.h"
#include "Recursos.h"

// Image1Click in the main window calls ShowModal through this pointer, so main hands it to
// CreateForm at start-up.
TFormAcercaDe* FormAcercaDe = nullptr;

namespace {

using F = TFormAcercaDe;

// The constexpr rows below store this font's address, which needs static storage: it cannot become
// a local.
constexpr TFontDef kNegrita{"MS Sans Serif", -11, fsBold, clWindowText};

// The control rows keep their hand-made layout: one control, its place and
// its properties read together.
// clang-format off
constexpr DefControl<F> kControles[] = {
    CONTROL(F, Label1, nullptr, {.Left = 8, .Top = 8, .Width = 76, .Height = 13, .Caption = "Voltaria", .Font = &kNegrita}),
    CONTROL(F, Label2, nullptr,
            {.Left = 8, .Top = 24, .Width = 48, .Height = 13, .Caption = "\xA9 2026", .Font = &kNegrita}),
    CONTROL(F, Label3, nullptr,
            {.Left = 8, .Top = 40, .Width = 169, .Height = 13, .Caption = "Instituto Ohmio, Valdeluz",
             .Font = &kNegrita}),
};
// clang-format on
static_assert(ContenedoresAntes(kControles));

// Texts are Windows-1252: "\xF3" is o acute.
const DefForm<F> kDefinicion = {
    .Caption = "informaci\xF3n",
    .ClientWidth = 182,
    .ClientHeight = 61,
    .Font = &kFuenteDeVentana,
    .Color = clBtnFace,
    .Icon = recursos::programa_ico,
    .CentrarEnEscritorio = true,
    .OnCreate = nullptr,
    .Controles = kControles,
};

}  // namespace

TFormAcercaDe::TFormAcercaDe(TComponent* Owner) : TForm(Owner) { CargarDefinicion(*this, kDefinicion); }
