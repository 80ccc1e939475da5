// What assistive technology (a screen reader, through the platform's
// accessibility bus) is told about the widgets of this layer: one accessible
// interface per widget class, made by one factory installed at start-up.
// Labels, buttons and progress bars keep Qt's own interfaces; entry fields
// have one of the layer's, whose text is read at every offset (see the
// workarounds in README.md). The names and descriptions that every interface
// reads are set through qt/NombresAccesibles.
#pragma once

// Installs the factory; once per process, before any window is shown.
void InstalarAccesibilidad();
