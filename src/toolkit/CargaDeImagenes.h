// Pictures held by a window definition, decoded from the embedded files:
// the one place where pictures are loaded, for the definitions' loader.
#pragma once

#include <QIcon>
#include <QImage>

namespace recursos {
struct Incrustado;
}

// A picture that does not decode, which only the run can tell, throws an
// Exception naming the file. An icon gives its image closest to 32 px.
QImage CargarImagen(const recursos::Incrustado& recurso);
// The same picture drawn at twice the size; null when it has none.
QImage CargarImagenDoble(const recursos::Incrustado& recurso);
// Every image of an icon, for a window: the desktop picks the size it draws
// in the title bar, the task bar or the window switcher.
QIcon CargarIcono(const recursos::Incrustado& recurso);
