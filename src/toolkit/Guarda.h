// What every unit of the layer needs and that sits below both the controls
// and the application object: the guard that every event handler runs in,
// and the request to end the program.
#pragma once

#include <functional>

class Exception;

// Runs program code for an event. An Exception goes to the error box, EAbort
// shows nothing, and nothing unwinds into Qt.
void Proteger(const std::function<void()>& accion) noexcept;

// Where Proteger sends an exception: the application object's error box.
// An empty function (the default) drops it.
using TAvisoExcepcion = std::function<void(const Exception& e)>;
void FijarAvisoExcepcion(TAvisoExcepcion aviso);

// Ends the event loop once the running handler has returned to it.
void PedirFin();
