// What assistive technology (a screen reader, through the platform's
// accessibility bus) is told about the widgets of this layer: one accessible
// interface per widget class, made by one factory installed at start-up.
// Labels, entry fields and progress bars keep Qt's own interfaces. The names
// and descriptions that every interface reads are set through
// qt/NombresAccesibles.
#pragma once

// Installs the factory; once per process, before any window is shown.
void InstalarAccesibilidad();
