// The guard that every event handler runs in.
#pragma once

#include <functional>

// Runs program code for an event. An Exception shows the error box, EAbort
// shows nothing, and nothing unwinds into Qt.
void Proteger(const std::function<void()>& accion) noexcept;
