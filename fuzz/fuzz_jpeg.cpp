// The JPEG decoder on any bytes: an image within the limits, or Exception.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "Excepciones.h"
#include "Imagenes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    try {
        // A throw from the decoder is a valid outcome and ends in the empty handler; only an image
        // that comes back is checked.
        const QImage imagen = DecodificarJpeg(std::span(datos, tamano));
        // Both sides widen before the product, which could overflow int: 65535 x 65535 is
        // 4294836225.
        const auto pixeles = static_cast<std::uint64_t>(imagen.width()) * static_cast<std::uint64_t>(imagen.height());
        // The limit is 16777216 pixels: 4096 x 4096 passes, 4097 x 4096 aborts.
        if (imagen.isNull() || imagen.format() != QImage::Format_RGB32 || pixeles == 0 || pixeles > (1u << 24)) {
            std::fprintf(stderr, "JPEG decoded to %d x %d, format %d\n", imagen.width(), imagen.height(),
                         static_cast<int>(imagen.format()));
            std::abort();
        }
    } catch (const Exception&) {}
    return 0;
}
