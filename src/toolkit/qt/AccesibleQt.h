// What assistive technology (a screen reader, through the platform's
// accessibility bus) is told about the widgets of this layer: one accessible
// interface per widget class, made by one factory installed at start-up.
// Labels, entry fields and progress bars keep Qt's own interfaces.
#pragma once

class QWidget;

// Installs the factory; once per process, before any window is shown.
void InstalarAccesibilidad();

// A widget that only decorates (a frame, a separator, a picture repeating
// what a text says) is left out of the tree that assistive technology reads.
void MarcarDecorativo(QWidget* widget);
bool EsDecorativo(const QWidget* widget);
