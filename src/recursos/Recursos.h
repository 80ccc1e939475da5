// The program's pictures, embedded in the executable at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The bytes of the embedded file with that name ("formula1.jpg" ...
// "formula6.jpg", "logo.jpg", "informacion.ico", "enter.ico",
// "programa.ico"); an empty span for any other name. The bytes live for
// the whole run.
std::span<const std::uint8_t> Recurso(std::string_view nombre);
