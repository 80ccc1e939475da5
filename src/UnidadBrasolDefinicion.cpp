// The main window's definition: every control with its place, size, texts,
// fonts, colours, hints, tab order, visibility, checked state and handlers,
// and what assistive technology is told: the caption that names each entry
// field, the pictures' names, what only decorates.
// Texts are Windows-1252: "\xED" is i acute, "\xF3" o acute, "\xB7" the
// middle dot and "\xB2" the superscript two.
#include "Definicion.h"
#include "Recursos.h"
#include "UnidadBrasol.h"

namespace {

using F = TFormBrasol;

// Shared by the program's name, the entry captions and fields, and the result row. Rows that want
// another colour keep this font and add .FontColor, as Label14 does with clRed and the fields with
// clTeal. The places in the rows are fixed numbers, so a larger font here needs them checked
// again: Label1 starts at 8 with a width of 175 and ends at 183, 9 short of the fields at 192;
// Edit1 starts at 224 with a height of 31 and ends at 255, 9 above the next row at 264.
constexpr TFontDef kGrande{"Comic Sans MS", -16, fsBold, clWindowText};
// Used by the "[i]" marker alone. Its clBlack is the marker's resting colour and is written a
// second time in Shape2MouseMove, which puts it back after Image1MouseMove has set clInfoBk.
// Change both together, or the marker would start in one colour and come back from the first pass
// of the mouse in another. The marker starts at 400 with a width of 14, so it ends at 414, 2 short
// of the icon that lights it.
constexpr TFontDef kMarcador{"MS Sans Serif", -11, fsItalic, clBlack};
// Used by LabelBar alone, with no style bits. The label starts as "[]", which FormCreate leaves in
// place; a reset writes "0%" and each step writes the text of its row in kPasos. That text is not
// computed from the bar: in the first mode the bar's maximum is 3 and Enter on Edit2 sets position
// 2 and "66%", while in the second the maximum is 2 and Enter on Edit1 sets position 1 and "50%".
// A mode with another number of rows needs its percentages written again.
constexpr TFontDef kBarra{"MS Sans Serif", -11, 0, clPurple};

// The control rows keep their hand-made layout: one control, its place and
// its properties read together.
// clang-format off
constexpr DefControl<F> kControles[] = {
    // Header strip: the name, the marker and the icon lie over the shape.
    CONTROL(F, Shape2, nullptr,
            {.Left = 8, .Top = 8, .Width = 449, .Height = 49, .Decorativo = true,
             .BrushColor = clBackground, .PenColor = clBlack, .PenWidth = 1},
            {.OnMouseMove = &F::Shape2MouseMove}),
    CONTROL(F, Label14, nullptr,
            {.Left = 16, .Top = 16, .Width = 39, .Height = 23, .Caption = "Brasol", .Font = &kGrande,
             .FontColor = clRed, .Color = clBackground}),
    CONTROL(F, LabelAcercaDe, nullptr,
            {.Left = 400, .Top = 16, .Width = 14, .Height = 13, .Caption = "[i]", .Font = &kMarcador,
             .Color = clBackground}),
    CONTROL(F, Image1, nullptr,
            {.Left = 416, .Top = 16, .Width = 33, .Height = 33, .Hint = "Informaci\xF3n", .ShowHint = true,
             .Picture = recursos::informacion_ico, .Accesible = "Informaci\xF3n"},
            {.OnClick = &F::Image1Click, .OnMouseMove = &F::Image1MouseMove}),

    // Entry status.
    SinNombre<TLabel, F>(nullptr, {.Left = 8, .Top = 64, .Width = 142, .Height = 13,
                                   .Caption = "Estado Introducci\xF3n de datos:"}),
    CONTROL(F, LabelBar, nullptr,
            {.Left = 152, .Top = 64, .Width = 6, .Height = 13, .Caption = "[]", .Font = &kBarra}),
    CONTROL(F, ProgressBar1, nullptr,
            {.Left = 8, .Top = 80, .Width = 449, .Height = 9, .TabOrder = 14,
             .Accesible = "Estado Introducci\xF3n de datos", .Min = 0, .Max = 3, .Position = 0}),

    // Input mode: the buttons belong to the window and lie over the frame.
    CONTROL(F, GroupBox2, nullptr,
            {.Left = 8, .Top = 104, .Width = 193, .Height = 105, .Caption = "Datos de partida",
             .Hint = "Seleccionar los datos de partida", .ShowHint = true, .TabOrder = 5}),
    CONTROL(F, RadioButton1, nullptr,
            {.Left = 16, .Top = 128, .Width = 177, .Height = 17, .Caption = "Resistencia Intensidad y Tiempo",
             .Checked = true, .TabOrder = 6},
            {.OnClick = &F::RadioButton1Click}),
    CONTROL(F, RadioButton2, nullptr,
            {.Left = 16, .Top = 152, .Width = 113, .Height = 17, .Caption = "Potencia y Tiempo", .TabOrder = 7},
            {.OnClick = &F::RadioButton2Click}),
    CONTROL(F, RadioButton3, nullptr,
            {.Left = 16, .Top = 176, .Width = 113, .Height = 17, .Caption = "Energ\xED" "a", .TabOrder = 8},
            {.OnClick = &F::RadioButton3Click}),

    // Units: each box holds an exclusive pair.
    CONTROL(F, GroupBoxE, nullptr,
            {.Left = 208, .Top = 104, .Width = 105, .Height = 49, .Caption = "Unidad Energ\xED" "a",
             .Hint = "Seleccionar unidad Energ\xED" "a", .ShowHint = true, .Visible = false, .TabOrder = 9}),
    CONTROL(F, RadioButtonJulios, &F::GroupBoxE,
            {.Left = 8, .Top = 24, .Width = 41, .Height = 17, .Caption = "J", .Checked = true, .TabOrder = 0},
            {.OnClick = &F::RadioButtonJuliosClick}),
    CONTROL(F, RadioButtonKwh, &F::GroupBoxE,
            {.Left = 48, .Top = 24, .Width = 49, .Height = 17, .Caption = "KWh", .TabOrder = 1},
            {.OnClick = &F::RadioButtonKwhClick}),
    CONTROL(F, GroupBoxP, nullptr,
            {.Left = 208, .Top = 160, .Width = 105, .Height = 49, .Caption = "Unidad Potencia",
             .Hint = "Seleccionar unidad Potencia", .ShowHint = true, .Visible = false, .TabOrder = 10}),
    CONTROL(F, RadioButtonW, &F::GroupBoxP,
            {.Left = 8, .Top = 24, .Width = 41, .Height = 17, .Caption = "W", .Checked = true, .TabOrder = 0},
            {.OnClick = &F::RadioButtonWClick}),
    CONTROL(F, RadioButtonKW, &F::GroupBoxP,
            {.Left = 48, .Top = 24, .Width = 41, .Height = 17, .Caption = "KW", .TabOrder = 1},
            {.OnClick = &F::RadioButtonKWClick}),
    CONTROL(F, GroupBoxQ, nullptr,
            {.Left = 320, .Top = 104, .Width = 137, .Height = 49, .Caption = "Unidad Calor",
             .Hint = "Seleccionar unidad Calor", .ShowHint = true, .TabOrder = 11}),
    CONTROL(F, RadioButtoncal, &F::GroupBoxQ,
            {.Left = 8, .Top = 24, .Width = 65, .Height = 17, .Caption = "calor\xED" "as", .Checked = true,
             .TabOrder = 0},
            {.OnClick = &F::RadioButtoncalClick}),
    CONTROL(F, RadioButtonKcal, &F::GroupBoxQ,
            {.Left = 72, .Top = 24, .Width = 41, .Height = 17, .Caption = "Kcal", .TabOrder = 1},
            {.OnClick = &F::RadioButtonKcalClick}),
    CONTROL(F, GroupBoxT, nullptr,
            {.Left = 320, .Top = 160, .Width = 137, .Height = 49, .Caption = "Unidad Tiempo",
             .Hint = "Seleccionar unidad Tiempo", .ShowHint = true, .TabOrder = 12}),
    CONTROL(F, RadioButtonseg, &F::GroupBoxT,
            {.Left = 8, .Top = 24, .Width = 41, .Height = 17, .Caption = "seg", .Checked = true, .TabOrder = 0},
            {.OnClick = &F::RadioButtonsegClick}),
    CONTROL(F, RadioButtonh, &F::GroupBoxT,
            {.Left = 72, .Top = 24, .Width = 49, .Height = 17, .Caption = "horas", .TabOrder = 1},
            {.OnClick = &F::RadioButtonhClick}),

    // Entry rows: caption, field and Enter picture.
    CONTROL(F, Label1, nullptr,
            {.Left = 8, .Top = 224, .Width = 175, .Height = 23, .Caption = "Resistencia(R) [Ohms]:",
             .Font = &kGrande, .FocusControl = &F::Edit1}),
    CONTROL(F, Edit1, nullptr,
            {.Left = 192, .Top = 224, .Width = 145, .Height = 31, .Font = &kGrande, .FontColor = clTeal,
             .TabOrder = 0},
            {.OnKeyPress = &F::Edit1KeyPress}),
    SinNombre<TImage, F>(nullptr, {.Left = 344, .Top = 224, .Width = 33, .Height = 33,
                                   .Picture = recursos::enter_ico, .Decorativo = true}),
    CONTROL(F, Label2, nullptr,
            {.Left = 8, .Top = 264, .Width = 140, .Height = 23, .Caption = "Intensidad(I) [A]:", .Font = &kGrande,
             .FocusControl = &F::Edit2}),
    CONTROL(F, Edit2, nullptr,
            {.Left = 192, .Top = 264, .Width = 145, .Height = 31, .Font = &kGrande, .FontColor = clTeal,
             .TabOrder = 1},
            {.OnKeyPress = &F::Edit2KeyPress}),
    CONTROL(F, IconoEdit2, nullptr,
            {.Left = 344, .Top = 264, .Width = 33, .Height = 33, .Picture = recursos::enter_ico, .Decorativo = true}),
    CONTROL(F, Label3, nullptr,
            {.Left = 8, .Top = 304, .Width = 125, .Height = 23, .Caption = "Tiempo(t) [seg]:", .Font = &kGrande,
             .FocusControl = &F::Edit3}),
    CONTROL(F, Edit3, nullptr,
            {.Left = 192, .Top = 304, .Width = 145, .Height = 31, .Font = &kGrande, .FontColor = clTeal,
             .TabOrder = 2},
            {.OnKeyPress = &F::Edit3KeyPress}),
    CONTROL(F, IconoEdit3, nullptr,
            {.Left = 344, .Top = 304, .Width = 33, .Height = 33, .Picture = recursos::enter_ico, .Decorativo = true}),

    // Formula box: six pictures at one place over the frame.
    CONTROL(F, Shape1, nullptr,
            {.Left = 8, .Top = 352, .Width = 161, .Height = 57, .Decorativo = true,
             .BrushColor = clWhite, .PenColor = clBlack, .PenWidth = 2}),
    CONTROL(F, Formula1, nullptr,
            {.Left = 16, .Top = 368, .Width = 137, .Height = 25, .Picture = recursos::formula1_jpg,
             .Accesible = "Q = 0,24 \xB7 R \xB7 I\xB2 \xB7 t"}),
    CONTROL(F, Formula2, nullptr,
            {.Left = 16, .Top = 368, .Width = 145, .Height = 25, .Picture = recursos::formula2_jpg,
             .Accesible = "Q = 0,864 \xB7 R \xB7 I\xB2 \xB7 t"}),
    CONTROL(F, Formula3, nullptr,
            {.Left = 16, .Top = 368, .Width = 105, .Height = 25, .Picture = recursos::formula3_jpg,
             .Accesible = "Q = 0,24 \xB7 P \xB7 t"}),
    CONTROL(F, Formula4, nullptr,
            {.Left = 16, .Top = 368, .Width = 105, .Height = 25, .Picture = recursos::formula4_jpg,
             .Accesible = "Q = 864 \xB7 P \xB7 t"}),
    CONTROL(F, Formula5, nullptr,
            {.Left = 16, .Top = 368, .Width = 89, .Height = 25, .Picture = recursos::formula5_jpg,
             .Accesible = "Q = 0,24 \xB7 E"}),
    CONTROL(F, Formula6, nullptr,
            {.Left = 16, .Top = 368, .Width = 89, .Height = 25, .Picture = recursos::formula6_jpg,
             .Accesible = "Q = 864 \xB7 E"}),

    // Result row.
    CONTROL(F, Label4, nullptr,
            {.Left = 8, .Top = 424, .Width = 112, .Height = 23, .Caption = "Calor(Q) [cal]:", .Font = &kGrande,
             .FontColor = clRed}),
    CONTROL(F, LabelResultado, nullptr,
            {.Left = 192, .Top = 424, .Width = 12, .Height = 23, .Caption = "[]", .Font = &kGrande,
             .FontColor = clRed, .Seleccionable = true}),

    // Footer.
    CONTROL(F, Image2, nullptr,
            {.Left = 8, .Top = 464, .Width = 33, .Height = 33, .Picture = recursos::enter_ico, .Decorativo = true}),
    CONTROL(F, Label5, nullptr,
            {.Left = 48, .Top = 472, .Width = 282, .Height = 13,
             .Caption = "ENTER para pasar al siguiente campo de edici\xF3n/ESC Salir"}),
    CONTROL(F, Panel1, nullptr,
            {.Left = 8, .Top = 496, .Width = 449, .Height = 9, .TabOrder = 13, .Decorativo = true}),
    CONTROL(F, Image3, nullptr,
            {.Left = 8, .Top = 512, .Width = 97, .Height = 25, .Hint = "Voltaria: Programa Brasol",
             .ShowHint = true, .Picture = recursos::logo_jpg, .Accesible = "Voltaria"}),
    CONTROL(F, BNuevosDatos, nullptr,
            {.Left = 296, .Top = 512, .Width = 91, .Height = 25, .Caption = "&Nuevos Datos", .Hint = "Borrar",
             .ShowHint = true, .TabOrder = 3},
            {.OnClick = &F::BNuevosDatosClick}),
    CONTROL(F, BSalir, nullptr,
            {.Left = 392, .Top = 512, .Width = 65, .Height = 25, .Caption = "&Salir/ESC",
             .Hint = "Salir Programa Brasol", .ShowHint = true, .TabOrder = 4},
            {.OnClick = &F::BSalirClick}),
};
// clang-format on
static_assert(ContenedoresAntes(kControles));

}  // namespace

// const alone would keep this object private to its source file; the extern declaration in
// UnidadBrasol.h gives it external linkage, so that include must stay. FormCreate does not call
// ReiniciarEntrada, so the rows must already describe the first mode in basic units: RadioButton1
// and the J, W, cal and seg buttons checked, GroupBoxE and GroupBoxP hidden, a bar maximum of 3.
// Only the formulas are left to FormCreate, which hides all but Formula1. It also reads checked
// buttons and visible boxes, so the controls must exist when it runs. Help opens the about box
// through the icon's own click handler.
const DefForm<TFormBrasol> kDefinicionFormBrasol = {
    .Caption = "Brasol",
    .ClientWidth = 466,
    .ClientHeight = 541,
    .Font = &kFuenteDeVentana,
    .Color = clBtnFace,
    .Icon = recursos::programa_ico,
    .CentrarEnEscritorio = true,
    .OnCreate = &F::FormCreate,
    .Controles = kControles,
    .OnAyuda = &F::Image1Click,
};
