#include "BarraProgreso.h"

#include <QProgressBar>

#include <algorithm>

TProgressBar::TProgressBar(const std::string& nombre, TWinControl* padre)
    : ConWidget(nombre, padre, new QProgressBar(WidgetPadre(padre))) {
    auto* b = Propio();
    b->setTextVisible(false);
    b->setRange(0, 100);
    b->setValue(0);
}

int TProgressBar::Min() const { return Propio()->minimum(); }
int TProgressBar::Max() const { return Propio()->maximum(); }
int TProgressBar::Position() const { return Propio()->value(); }
void TProgressBar::SetMin(int valor) { Propio()->setMinimum(valor); }
void TProgressBar::SetMax(int valor) {
    auto* b = Propio();
    const int posicion = b->value();
    b->setMaximum(valor);
    // Qt resets a value outside the new range; the bar keeps it, clamped.
    b->setValue(std::clamp(posicion, b->minimum(), valor));
}
void TProgressBar::SetPosition(int valor) {
    auto* b = Propio();
    b->setValue(std::clamp(valor, b->minimum(), b->maximum()));
}
