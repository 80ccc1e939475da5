// What the layer does on an X11 display beyond Qt: the only unit of the
// layer that includes xcb.
#pragma once

// On an X11 display, keeps a pointer press on a window that a modal box
// blocks away from Qt: Qt would hand that window the keyboard focus itself,
// past the window manager, and take it from the box. Once per process, by
// the application.
void FiltrarPulsacionesBloqueadas();
