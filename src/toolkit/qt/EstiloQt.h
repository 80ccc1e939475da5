// The style the layer draws every widget with.
#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

#include <memory>

// The style of every widget: Qt's Fusion, with the captions of a bitmap face
// drawn from the strike that suits the screen (see TrazoPara), pixel for
// pixel. Everything else is Fusion's own; at 100 % the captions are too.
// The palette is the one the style the user or the desktop chose gives,
// its standard palette as that style polishes it (a dark style gives a dark
// window), as it would be without this one; that style draws nothing. On a
// dark palette the focus frames and the radio buttons' rings are drawn
// from the colours of ResolverContornos, so that they can be seen.
class EstiloQt : public QProxyStyle {
public:
    // Takes both styles.
    EstiloQt(QStyle* base, QStyle* dePaleta) : QProxyStyle(base), dePaleta_(dePaleta) {}
    QPalette standardPalette() const override;
    void polish(QPalette& paleta) override;
    using QProxyStyle::polish;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // The palette a frame, a button or a ring is drawn with, made once for
    // each palette it is made from: a changed palette is another one.
    const QPalette& PaletaDeContornos(const QPalette& paleta, PrimitiveElement elemento) const;

    std::unique_ptr<QStyle> dePaleta_;
    mutable QHash<qint64, QPalette> contornos_[3];  // frames, rings, buttons
};
