// The icon parser on any bytes: images within the limits, or Exception.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "Excepciones.h"
#include "Imagenes.h"

namespace {

[[noreturn]] void Fallo(const char* que, const QImage& imagen) {
    std::fprintf(stderr, "icon: %s (%d x %d, format %d)\n", que, imagen.width(), imagen.height(),
                 static_cast<int>(imagen.format()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const std::span bytes(datos, tamano);
    try {
        const auto imagenes = DecodificarIcono(bytes);
        if (imagenes.empty() || imagenes.size() > 64) Fallo("number of images", QImage());
        std::uint64_t pixeles = 0;
        for (const QImage& imagen : imagenes) {
            if (imagen.isNull() || imagen.format() != QImage::Format_ARGB32) Fallo("format", imagen);
            if (imagen.width() < 1 || imagen.width() > 256 || imagen.height() < 1 || imagen.height() > 256)
                Fallo("size", imagen);
            pixeles += static_cast<std::uint64_t>(imagen.width()) * static_cast<std::uint64_t>(imagen.height());
        }
        if (pixeles > (1u << 20)) Fallo("pixels in all", QImage());
        // The chosen image is one of them.
        const QImage elegida = ImagenDeIcono(bytes, 32);
        if (std::none_of(imagenes.begin(), imagenes.end(), [&](const QImage& i) { return i == elegida; }))
            Fallo("chosen image not among the images", elegida);
    } catch (const Exception&) {}
    return 0;
}
