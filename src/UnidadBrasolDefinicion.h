// The main window's definition (UnidadBrasolDefinicion.cpp): the window
// loads it, and the window tests read its controls from it.
#pragma once

#include "Definicion.h"
#include "UnidadBrasol.h"

extern const DefForm<TFormBrasol> kDefinicionFormBrasol;
