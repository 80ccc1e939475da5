// The Qt widgets that draw the window and the controls. They hold what they
// draw and pass the user's events on to their control's Receptor; they know
// nothing else of the component classes. Group boxes, panels and progress
// bars are drawn by Qt's own widgets; every other control, and the window,
// by a widget of this unit.
#pragma once

#include "Colores.h"
#include "Receptor.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <memory>

// Gives a widget of this layer the receiver of its events, and makes every
// pointer move over the widget, and every change of its palette, reach it.
// The returned filter belongs to the control: once it is destroyed, the
// events stop.
std::unique_ptr<QObject> Conectar(QWidget* widget, Receptor* receptor);

// The ratio of device pixels to the painter's units.
double RatioDe(const QPainter* painter);

// Draws a picture that is already in device pixels at the device pixels
// nearest to `esquina` (in the painter's units), one for one.
void DibujarEnPixeles(QPainter* p, QPointF esquina, const QImage& imagen);

// What every widget of this layer has: the receiver of its events.
class EmisorQt {
public:
    void FijarReceptor(Receptor* r) { receptor_ = r; }
    bool Pulsable() const { return receptor_ && receptor_->Pulsable(); }

protected:
    EmisorQt() = default;
    ~EmisorQt() = default;
    Receptor* receptor_ = nullptr;
};

class QtVentana : public QWidget, public EmisorQt {
protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool ayudaPedida_ = false;  // F1 pressed here, not yet released
};

// A label. Assistive technology reads its text, and names the control it
// names by it, without the punctuation a screen reader would spell out; a
// change is announced for both.
class QtRotulo : public QLabel, public EmisorQt {
public:
    explicit QtRotulo(QWidget* padre) : QLabel(padre) {}
    void FijarTexto(const QString& texto);
    // The control the label names (null: none).
    void FijarNombrado(QWidget* nombrado);

private:
    QPointer<QWidget> nombrado_;
};

class QtEdicion : public QLineEdit, public EmisorQt {
public:
    explicit QtEdicion(QWidget* padre);
    // Where the character at `posicion` is drawn, in the widget's
    // coordinates; empty past the last one.
    QRect RectanguloDeCaracter(int posicion) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

class QtBoton : public QPushButton, public EmisorQt {
public:
    explicit QtBoton(QWidget* padre);
    // The caption, and the name it gives the button as it is said.
    void FijarTexto(const QString& texto);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class QtRadio : public QRadioButton, public EmisorQt {
public:
    explicit QtRadio(QWidget* padre);
    // A press from assistive technology: a click, once the request that
    // asked for it has been answered.
    void PulsarDiferido();

protected:
    // The checked state belongs to the control: a click never unchecks.
    void nextCheckState() override {}
    // The whole control takes the click, not only the circle and the text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override;
};

class QtForma : public QWidget, public EmisorQt {
public:
    explicit QtForma(QWidget* padre) : QWidget(padre) {}
    void FijarPinceles(TColor relleno, TColor lapiz, int ancho);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TColor relleno_ = clWhite;
    TColor lapiz_ = clBlack;
    int ancho_ = 1;
};

// A picture at its own size from the top-left corner. On a screen above
// 100 % the picture drawn at twice the size, if there is one, is reduced to
// the screen's pixels; at 100 % and below the picture itself is drawn.
class QtImagen : public QWidget, public EmisorQt {
public:
    explicit QtImagen(QWidget* padre);
    // The picture, and the one for a screen of that ratio: the double above
    // 100 %, unless there is none or it could not be made. Each is made from
    // its function on first use, and what the function throws comes out
    // there, once.
    const QImage& Imagen() const;
    const QImage& ImagenPara(double ratio) const;
    void FijarImagen(std::function<QImage()> imagen, std::function<QImage()> doble);
    // A press from assistive technology, as QtRadio's.
    void PulsarDiferido();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    mutable QImage imagen_;
    mutable std::function<QImage()> hacerImagen_;  // until the picture is made
    mutable QImage doble_;
    mutable std::function<QImage()> hacerDoble_;  // until the double is made
    bool pulsado_ = false;
};
