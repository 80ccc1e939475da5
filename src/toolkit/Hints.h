// Hints as the program expects them, instead of Qt's tool tips: shown
// `pausa` ms after the pointer comes to rest on a control that has one,
// hidden after `pausaOcultar` ms. The hint control is the innermost control
// under the pointer whose ShowHint (or its container's) is true; its text is
// the nearest non-empty Hint from there outwards.
#pragma once

class QCoreApplication;

// Installed once, on the application; the pauses are read when they apply,
// so that changing them takes effect at once.
void InstalarHints(QCoreApplication* qt, const int& pausa, const int& pausaOcultar);
