/*
 * Turns a definition's values into calls on the window and on each control, setting what all
 * controls share before a factory adds the rest.
 */
#include "Definicion.h"

#include "CargaDeImagenes.h"
#include "Texto.h"
#include "qt/NombresAccesibles.h"

#include <QWidget>

void CargadorDeVentana::Preparar(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente,
                                 TColor color, const Dibujo& icono, bool centrar) {
    form.SetCaption(titulo);
    form.AjustarVentana(ancho, alto, centrar);
    if (fuente) form.SetFont(FuenteQt(*fuente), fuente->Color);
    form.SetColor(color);
    if (icono) form.SetIcon(CargarIcono(*icono));
}

void AplicarComunes(TControl& c, const Comunes& p) {
    QWidget* w = c.Widget();
    // An explicit FontColor wins over the font's own colour; with neither given, the container's
    // font and colour show through.
    if (p.Font) c.SetFont(FuenteQt(*p.Font), p.FontColor == clDefault ? p.Font->Color : p.FontColor);
    else if (p.FontColor != clDefault) c.SetFontColor(p.FontColor);
    if (p.Color != clDefault) c.SetColor(p.Color);
    w->setGeometry(p.Left, p.Top, p.Width, p.Height);
    // Hint and ShowHint must be set before SetContexto, which reads both to choose the
    // description.
    if (p.Hint) c.Hint = p.Hint;
    c.ShowHint = p.ShowHint;
    // Screen readers take the hint a control shows as its description.
    c.SetContexto("");
    if (p.Accesible) Nombrar(w, DesdeAnsi(p.Accesible));
    if (p.Decorativo) MarcarDecorativo(w);
    c.TabOrder = p.TabOrder;
}

void DarImagen(TImage& c, const recursos::Incrustado& recurso) {
    // The lambdas keep the resource's address, not a copy, so it must outlive the control.
    c.SetPicture([r = &recurso] { return CargarImagen(*r); }, [r = &recurso] { return CargarImagenDoble(*r); });
}
