// The extra controls: panel, shape and image.
#pragma once

#include "Controles.h"

#include <functional>
#include <string>

class QFrame;
class QImage;
class QtForma;
class QtImagen;

class TPanel : public ConWidget<QFrame, TWinControl> {
public:
    TPanel(const std::string& nombre, TWinControl* padre);
};

class TShape : public ConWidget<QtForma> {
public:
    TShape(const std::string& nombre, TWinControl* padre);
    void SetPinceles(TColor relleno, TColor lapiz, int anchoLapiz);
};

class TImage : public ConWidget<QtImagen> {
public:
    TImage(const std::string& nombre, TWinControl* padre);
    // The picture, drawn at its own size from the top-left corner, clipped,
    // and the one drawn at twice the size (none when `doble` is empty or
    // gives a null image), drawn instead above 100 %, reduced to the
    // screen's pixels. Each is made when first needed: the picture when it
    // is first drawn or asked for, the double when a scaled screen first
    // draws it, so that a picture never shown is never decoded.
    void SetPicture(std::function<QImage()> imagen, std::function<QImage()> doble);
    // Throws what the picture's function throws, if it is made here.
    const QImage& Picture() const;
    // The picture drawn on a screen of that ratio. Throws what either
    // function throws, if it is made here; a double that could not be made
    // leaves the picture itself.
    const QImage& PictureParaRatio(double ratio) const;
};
