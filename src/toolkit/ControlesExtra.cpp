#include "ControlesExtra.h"

#include "qt/WidgetsQt.h"

#include <QFrame>

TPanel::TPanel(const std::string& nombre, TWinControl* padre)
    : TWinControl(nombre, padre, new QFrame(WidgetPadre(padre))) {
    auto* f = static_cast<QFrame*>(Widget());
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(1);
}

TShape::TShape(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtForma(WidgetPadre(padre))) {}

void TShape::SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz) {
    static_cast<QtForma*>(Widget())->FijarPinceles(relleno, lapiz, anchoLapiz);
}

TImage::TImage(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QtImagen(WidgetPadre(padre))) {}

void TImage::SetPicture(const QImage& imagen, const QImage& doble) {
    static_cast<QtImagen*>(Widget())->FijarImagen(imagen, doble);
}

void TImage::SetPicture(const QImage& imagen, std::function<QImage()> doble) {
    static_cast<QtImagen*>(Widget())->FijarImagen(imagen, std::move(doble));
}

const QImage& TImage::Picture() const { return static_cast<QtImagen*>(Widget())->Imagen(); }

const QImage& TImage::PictureParaRatio(double ratio) const {
    return static_cast<QtImagen*>(Widget())->ImagenPara(ratio);
}
