#include "EstiloQt.h"

#include "CaraDeMapa.h"
#include "Colores.h"
#include "WidgetsQt.h"

#include <QPainter>
#include <QStyleOption>

#include <cmath>
#include <optional>

QPalette EstiloQt::standardPalette() const {
    return dePaleta_ ? dePaleta_->standardPalette() : QProxyStyle::standardPalette();
}

void EstiloQt::polish(QPalette& paleta) {
    QProxyStyle::polish(paleta);
    if (dePaleta_) dePaleta_->polish(paleta);
}

const QPalette& EstiloQt::PaletaDeContornos(const QPalette& paleta, PrimitiveElement elemento) const {
    const int clase = elemento == PE_IndicatorRadioButton ? 1 : elemento == PE_PanelButtonCommand ? 2 : 0;
    QHash<qint64, QPalette>& hechas = contornos_[clase];
    if (const auto h = hechas.constFind(paleta.cacheKey()); h != hechas.constEnd()) return *h;
    // Palettes that are no longer in use are let go now and then.
    if (hechas.size() >= 64) hechas.clear();
    const Contornos c = ResolverContornos(paleta);
    QPalette p = paleta;
    p.setColor(QPalette::Highlight, c.resaltado);
    if (clase == 1) p.setColor(QPalette::Window, c.ventana);
    if (clase == 2) p.setColor(QPalette::Button, c.boton);
    return *hechas.insert(paleta.cacheKey(), p);
}

namespace {

// Has the primitive drawn from a copy of its option, of the option's own
// class, with another palette.
template <class Opcion, class Dibujar>
bool DibujarConPaleta(const QStyleOption* opcion, const QPalette& paleta, Dibujar dibujar) {
    const auto* propia = qstyleoption_cast<const Opcion*>(opcion);
    if (!propia) return false;
    Opcion copia(*propia);
    copia.palette = paleta;
    dibujar(&copia);
    return true;
}

}  // namespace

void EstiloQt::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* painter,
                             const QWidget* widget) const {
    const bool contorno = elemento == PE_FrameLineEdit || elemento == PE_PanelButtonCommand ||
                          elemento == PE_FrameFocusRect || elemento == PE_IndicatorRadioButton;
    if (!contorno || !EsPaletaOscura()) {
        QProxyStyle::drawPrimitive(elemento, opcion, painter, widget);
        return;
    }
    const QPalette& paleta = PaletaDeContornos(opcion->palette, elemento);
    const auto dibujar = [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(elemento, o, painter, widget); };
    if (!DibujarConPaleta<QStyleOptionButton>(opcion, paleta, dibujar) &&
        !DibujarConPaleta<QStyleOptionFrame>(opcion, paleta, dibujar) &&
        !DibujarConPaleta<QStyleOptionFocusRect>(opcion, paleta, dibujar))
        DibujarConPaleta<QStyleOption>(opcion, paleta, dibujar);
}

void EstiloQt::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
    const bool simple = !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
                        painter->deviceTransform().type() <= QTransform::TxScale;
    const std::optional<TrazoElegido> trazo = simple ? TrazoPara(painter->font(), RatioDe(painter)) : std::nullopt;
    if (!trazo) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    // "&&" is an ampersand; "&x" underlines x where mnemonics are shown.
    QString visible;
    int subrayado = -1;
    const bool atajos = (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (atajos && text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&') && (flags & Qt::TextShowMnemonic))
                subrayado = static_cast<int>(visible.size());
        }
        visible += text[i];
    }
    const QColor color = textRole == QPalette::NoRole ? painter->pen().color() : pal.color(textRole);
    double avance = 0;
    const QImage imagen = TextoEnPixeles(*trazo, visible, subrayado, color, avance);

    // Aligned in device pixels, as Qt aligns a line in its rectangle.
    const QTransform aDispositivo = painter->deviceTransform();
    const QRectF caja = aDispositivo.mapRect(QRectF(rect));
    double x = caja.left();
    if (flags & Qt::AlignHCenter) x += (caja.width() - avance) / 2;
    else if (flags & Qt::AlignRight) x = caja.right() - avance;
    double y = caja.top();
    if (flags & Qt::AlignVCenter) y += (caja.height() - imagen.height()) / 2;
    else if (flags & Qt::AlignBottom) y = caja.bottom() - imagen.height();
    DibujarEnPixeles(painter, aDispositivo.inverted().map(QPointF(std::floor(x), std::floor(y))), imagen);
}
