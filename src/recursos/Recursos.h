// The program's pictures, embedded in the executable at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace recursos {

enum class Formato { Jpeg, Icono, Png };

// An embedded file. Every file listed in src/recursos/CMakeLists.txt is a
// symbol of this namespace named after it (formula1_jpg, informacion_ico,
// logo_2x_jpg, ...), declared in the generated ListaRecursos.h.
struct Incrustado {
    std::string_view nombre;
    Formato formato;
    std::span<const std::uint8_t> (*bytes)();
    // The same picture drawn at twice the size (formula1@2x.jpg beside
    // formula1.jpg, enter@2x.png beside enter.ico); null when there is none.
    const Incrustado* doble;

    // The bytes live for the whole run.
    std::span<const std::uint8_t> Datos() const { return bytes(); }
};

}  // namespace recursos

#include "ListaRecursos.h"

// The bytes of the embedded file with that name, any file of the list
// ("formula1.jpg", "formula1@2x.jpg", "programa.ico", ...); an empty span for
// any other name.
std::span<const std::uint8_t> Recurso(std::string_view nombre);
