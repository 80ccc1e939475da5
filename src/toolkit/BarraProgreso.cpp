#include "BarraProgreso.h"

#include <QProgressBar>

#include <algorithm>

TProgressBar::TProgressBar(const std::string& nombre, TWinControl* padre)
    : TControl(nombre, padre, new QProgressBar(WidgetPadre(padre))) {
    auto* b = static_cast<QProgressBar*>(Widget());
    b->setTextVisible(false);
    b->setRange(0, 100);
    b->setValue(0);
}

int TProgressBar::Min() const { return static_cast<QProgressBar*>(Widget())->minimum(); }
int TProgressBar::Max() const { return static_cast<QProgressBar*>(Widget())->maximum(); }
int TProgressBar::Position() const { return static_cast<QProgressBar*>(Widget())->value(); }
void TProgressBar::SetMin(int valor) { static_cast<QProgressBar*>(Widget())->setMinimum(valor); }
void TProgressBar::SetMax(int valor) {
    auto* b = static_cast<QProgressBar*>(Widget());
    const int posicion = b->value();
    b->setMaximum(valor);
    // Qt resets a value outside the new range; the bar keeps it, clamped.
    b->setValue(std::clamp(posicion, b->minimum(), valor));
}
void TProgressBar::SetPosition(int valor) {
    auto* b = static_cast<QProgressBar*>(Widget());
    b->setValue(std::clamp(valor, b->minimum(), b->maximum()));
}
