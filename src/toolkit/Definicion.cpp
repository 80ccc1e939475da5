#include "Definicion.h"

#include "Recursos.h"
#include "Texto.h"
#include "qt/AccesibleQt.h"

#include <QWidget>

namespace {

bool EsIcono(const std::string& nombre) {
    return nombre.size() > 4 && nombre.compare(nombre.size() - 4, 4, ".ico") == 0;
}

}  // namespace

QImage CargarImagen(const char* recurso) {
    if (EsIcono(recurso)) return TIcon::Cargar(recurso);
    return TJPEGImage::Cargar(recurso);
}

QImage CargarImagenDoble(const char* recurso) {
    const std::string nombre = recurso;
    const std::size_t punto = nombre.rfind('.');
    // An icon's double has smooth edges, which a 16-colour icon cannot hold.
    const std::string doble = nombre.substr(0, punto) + "@2x" + (EsIcono(nombre) ? ".png" : nombre.substr(punto));
    if (Recurso(doble).empty()) return {};
    if (EsIcono(nombre)) return TPngImage::Cargar(doble.c_str());
    return TJPEGImage::Cargar(doble.c_str());
}

void PrepararVentana(TForm& form, const char* titulo, int ancho, int alto, const TFontDef* fuente, TColor color,
                     const char* icono, bool centrar) {
    form.SetCaption(titulo);
    form.AjustarVentana(ancho, alto, centrar);
    if (fuente) form.SetFont(FuenteQt(*fuente), fuente->Color);
    form.SetColor(color);
    if (icono) form.SetIcon(TIcon::CargarTodas(icono));
}

void AplicarComunes(TControl& c, const Propiedades& p) {
    QWidget* w = c.Widget();
    if (p.Font) c.SetFont(FuenteQt(*p.Font), p.FontColor == clDefault ? p.Font->Color : p.FontColor);
    else if (p.FontColor != clDefault) c.SetFontColor(p.FontColor);
    if (p.Color != clDefault) c.SetColor(p.Color);
    w->setGeometry(p.Left, p.Top, p.Width, p.Height);
    if (p.Hint) c.Hint = p.Hint;
    c.ShowHint = p.ShowHint;
    // Screen readers take the hint a control shows as its description.
    c.SetDescripcion("");
    if (p.Accesible) w->setAccessibleName(DesdeAnsi(p.Accesible));
    if (p.Decorativo) MarcarDecorativo(w);
    c.TabOrder = p.TabOrder;
}
