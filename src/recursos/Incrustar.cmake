# Writes one embedded file as a C++ source:
#   cmake -DENTRADA=picture -DSALIDA=out.cpp -DIDENTIFICADOR=name -P Incrustar.cmake
# The bytes go into a constexpr array with internal linkage; the only exported
# symbol is recursos_incrustados::<name>(), which returns a view of them.

foreach(variable ENTRADA SALIDA IDENTIFICADOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Incrustar.cmake: falta -D${variable}")
  endif()
endforeach()

file(READ "${ENTRADA}" hexadecimal HEX)
string(LENGTH "${hexadecimal}" longitud)
if(longitud EQUAL 0)
  message(FATAL_ERROR "Incrustar.cmake: ${ENTRADA} esta vacio")
endif()

# "0a1b..." -> "0x0a,0x1b,...", sixteen bytes a line (CMake's regular
# expressions have no {n} repeat, hence the spelled-out pattern).
string(REPEAT "[0-9a-f][0-9a-f]" 16 dieciseis)
string(REGEX REPLACE "(${dieciseis})" "\\1\n" hexadecimal "${hexadecimal}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hexadecimal}")
string(REPLACE "\n" "\n  " bytes "${bytes}")

get_filename_component(nombre "${ENTRADA}" NAME)
file(WRITE "${SALIDA}" "\
// Generated from ${nombre} by Incrustar.cmake; do not edit.
#include <cstdint>
#include <span>

static constexpr unsigned char datos[] = {
  ${bytes}
};

namespace recursos_incrustados {
std::span<const std::uint8_t> ${IDENTIFICADOR}()
{
  return {datos, sizeof datos};
}
}
")
