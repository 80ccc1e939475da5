#include "Definicion.h"

#include "Texto.h"

#include <QWidget>

namespace {

void AplicarTexto(TControl* c, const char* texto) {
    if (!texto) return;
    if (auto* l = dynamic_cast<TLabel*>(c)) l->SetCaption(texto);
    else if (auto* b = dynamic_cast<TButton*>(c)) b->SetCaption(texto);
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) r->SetCaption(texto);
    else if (auto* g = dynamic_cast<TGroupBox*>(c)) g->SetCaption(texto);
    else if (auto* e = dynamic_cast<TEdit*>(c)) e->SetText(texto);
}

QImage CargarImagen(const char* recurso) {
    const std::string nombre = recurso;
    if (nombre.size() > 4 && nombre.compare(nombre.size() - 4, 4, ".ico") == 0) return TIcon::Cargar(recurso);
    return TJPEGImage::Cargar(recurso);
}

}  // namespace

void PrepararVentana(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente, TColor color,
                     const char* icono, bool centrar) {
    form.SetCaption(titulo);
    form.AjustarVentana(ancho, alto, centrar);
    if (fuente) form.SetFont(FuenteQt(*fuente), fuente->Color);
    form.SetColor(color);
    if (icono) form.SetIcon(TIcon::CargarTodas(icono));
}

TControl* CrearDesdeDefinicion(TForm& form, ClaseControl clase, const char* nombre, const char* padre,
                               const Propiedades& p) {
    TControl* c = form.Crear(clase, nombre, form.Contenedor(padre));
    QWidget* w = c->Widget();
    if (p.Font) c->SetFont(FuenteQt(*p.Font), p.FontColor == clDefault ? p.Font->Color : p.FontColor);
    else if (p.FontColor != clDefault) c->SetFontColor(p.FontColor);
    if (p.Color != clDefault) c->SetColor(p.Color);
    w->setGeometry(p.Left, p.Top, p.Width, p.Height);
    AplicarTexto(c, p.Caption);
    if (p.Hint) c->Hint = p.Hint;
    c->ShowHint = p.ShowHint;
    // Screen readers take the hint a control shows as its description.
    if (c->EfectivoShowHint()) w->setAccessibleDescription(DesdeAnsi(c->TextoHint()));
    if (p.Accesible) w->setAccessibleName(DesdeAnsi(p.Accesible));
    c->TabOrder = p.TabOrder;
    if (p.Picture) static_cast<TImage*>(c)->SetPicture(CargarImagen(p.Picture));
    if (auto* s = dynamic_cast<TShape*>(c)) s->SetPinceles(p.BrushColor, p.PenColor, p.PenWidth);
    if (auto* b = dynamic_cast<TProgressBar*>(c)) {
        b->SetMin(p.Min);
        b->SetMax(p.Max);
        b->SetPosition(p.Position);
    }
    if (auto* r = dynamic_cast<TRadioButton*>(c)) r->MarcarSinEventos(p.Checked);
    if (!p.Visible) c->SetVisible(false);
    return c;
}
