/*
 * Decodes embedded pictures into Qt images and icons, taking the decoder from the format recorded
 * in the resource, not from the bytes. Decoding runs inside Leyendo, so an Exception thrown by a
 * decoder comes out naming the picture.
 */
#include "CargaDeImagenes.h"

#include "Excepciones.h"
#include "Imagenes.h"
#include "Recursos.h"

#include <QPixmap>

#include <cstdint>
#include <span>
#include <string>

namespace {

// What `leer` makes of a picture's bytes; a decoder's Exception names the
// file.
template <class Leer>
auto Leyendo(const recursos::Incrustado& recurso, Leer leer) {
    try {
        return leer(recurso.Datos());
    } catch (const Exception& e) {
        throw Exception("The embedded picture " + std::string(recurso.nombre) + " cannot be read: " + e.Message());
    }
}

}  // namespace

QImage CargarImagen(const recursos::Incrustado& recurso) {
    return Leyendo(recurso, [&](std::span<const std::uint8_t> datos) {
        switch (recurso.formato) {
        case recursos::Formato::Jpeg: return DecodificarJpeg(datos);
        case recursos::Formato::Icono: return ImagenDeIcono(datos, 32);
        case recursos::Formato::Png: break;
        }
        QImage imagen;
        // Thrown within the lambda, so Leyendo catches this short text and puts the picture's name
        // in front of it.
        if (!imagen.loadFromData(datos.data(), static_cast<int>(datos.size()), "PNG"))
            throw Exception("not a PNG file");
        return imagen.convertToFormat(QImage::Format_ARGB32);
    });
}

QImage CargarImagenDoble(const recursos::Incrustado& recurso) {
    // The double is a resource of its own: its own format picks the decoder, and its own name
    // appears in an error.
    return recurso.doble ? CargarImagen(*recurso.doble) : QImage();
}

QIcon CargarIcono(const recursos::Incrustado& recurso) {
    if (recurso.formato != recursos::Formato::Icono) return QIcon(QPixmap::fromImage(CargarImagen(recurso)));
    return Leyendo(recurso, [](std::span<const std::uint8_t> datos) {
        // One image per size, the one with the most colours.
        QIcon icono;
        for (const QImage& imagen : ImagenesDeIcono(datos)) icono.addPixmap(QPixmap::fromImage(imagen));
        return icono;
    });
}
