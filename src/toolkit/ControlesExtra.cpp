/*
 * Each control makes its Qt widget inside its container's widget and passes brushes and picture
 * functions straight on to it, keeping no copy of its own.
 */
#include "ControlesExtra.h"

#include "qt/WidgetsQt.h"

#include <QFrame>

TPanel::TPanel(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QFrame(WidgetPadre(padre))) {
    auto* f = Propio();
    // Qt draws this one-pixel bevel from the palette's light and dark shades, so it follows the
    // desktop's scheme.
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(1);
}

TShape::TShape(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtForma(WidgetPadre(padre))) {}

void TShape::SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz) {
    Propio()->FijarPinceles(relleno, lapiz, anchoLapiz);
}

TImage::TImage(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QtImagen(WidgetPadre(padre))) {}

// Neither function is called here, so setting a picture decodes nothing.
void TImage::SetPicture(std::function<QImage()> imagen, std::function<QImage()> doble) {
    Propio()->FijarImagen(std::move(imagen), std::move(doble));
}

const QImage& TImage::Picture() const { return Propio()->Imagen(); }

const QImage& TImage::PictureParaRatio(double ratio) const { return Propio()->ImagenPara(ratio); }
