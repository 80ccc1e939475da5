// The Qt widgets that draw the controls: they only draw and pass the user's
// events on to the control they belong to.
#pragma once

#include "Graficos.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

class TForm;
class TEdit;
class TButton;
class TRadioButton;
class TImage;

class QtVentana : public QWidget {
public:
    explicit QtVentana(TForm* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TForm* form_;
};

class QtEdicion : public QLineEdit {
public:
    QtEdicion(TEdit* c, QWidget* padre) : QLineEdit(padre), c_(c) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TEdit* c_;
};

class QtBoton : public QPushButton {
public:
    QtBoton(TButton* c, QWidget* padre);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TButton* c_;
};

class QtRadio : public QRadioButton {
public:
    QtRadio(TRadioButton* c, QWidget* padre);

protected:
    // The checked state belongs to the control: a click never unchecks.
    void nextCheckState() override {}
    // The whole control takes the click, not only the circle and the text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    TRadioButton* c_;
};

class QtForma : public QWidget {
public:
    explicit QtForma(QWidget* padre) : QWidget(padre) {}
    TColor relleno = clWhite;
    TColor lapiz = clBlack;
    int ancho = 1;

protected:
    void paintEvent(QPaintEvent*) override;
};

class QtImagen : public QWidget {
public:
    QtImagen(TImage* c, QWidget* padre) : QWidget(padre), c_(c) {}
    QImage imagen;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TImage* c_;
    bool pulsado_ = false;
};
