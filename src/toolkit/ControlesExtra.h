// The extra controls: panel, shape and image.
#pragma once

#include "Controles.h"

#include <functional>
#include <string>

class TPanel : public TWinControl {
public:
    TPanel(const std::string& nombre, TWinControl* padre);
};

class TShape : public TControl {
public:
    TShape(const std::string& nombre, TWinControl* padre);
    void SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz);
};

class TImage : public TControl {
public:
    TImage(const std::string& nombre, TWinControl* padre);
    // Drawn at its own size from the top-left corner, clipped. Above 100 %
    // the picture drawn at twice the size, when given, is drawn instead,
    // reduced to the screen's pixels.
    void SetPicture(const QImage& imagen, const QImage& doble = {});
    // The same with the double made when first needed.
    void SetPicture(const QImage& imagen, std::function<QImage()> doble);
    const QImage& Picture() const;
    // The picture drawn on a screen of that ratio.
    const QImage& PictureParaRatio(double ratio) const;
};
