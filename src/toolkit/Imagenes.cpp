#include "Imagenes.h"

#include "Excepciones.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <string>

#include <jpeglib.h>

// ---------------------------------------------------------------------------
// JPEG
//
// libjpeg reports errors through error_exit, which must not return. Ours
// longjmps back to the stage that called into the library. Every stage is a
// small function that holds no object with a destructor, so the jump skips
// no cleanup; the C++ caller then destroys the decompressor and throws.
// Warnings (corrupt data, premature end of data) are treated as errors: the
// library would otherwise fill the missing part with grey and carry on.

namespace {

struct ErroresJpeg {
    jpeg_error_mgr base;  // first, so that libjpeg's pointer to it is ours too
    std::jmp_buf salto;
    char mensaje[JMSG_LENGTH_MAX];
};

void SaltarAlError(j_common_ptr info) {
    auto* errores = reinterpret_cast<ErroresJpeg*>(info->err);
    (*info->err->format_message)(info, errores->mensaje);
    std::longjmp(errores->salto, 1);
}

void TratarMensaje(j_common_ptr info, int nivel) {
    if (nivel < 0)  // a warning; trace messages (nivel >= 0) are dropped
        SaltarAlError(info);
}

void SinSalida(j_common_ptr) {}

// Larger pictures than this are refused before libjpeg allocates for them:
// a damaged header could otherwise ask for gigabytes.
constexpr unsigned long kMaxPixelesJpeg = 1ul << 24;

bool CrearDescompresor(jpeg_decompress_struct* info, ErroresJpeg* errores) {
    if (setjmp(errores->salto)) return false;
    jpeg_create_decompress(info);
    return true;
}

bool LeerCabecera(jpeg_decompress_struct* info, ErroresJpeg* errores, const std::uint8_t* datos, unsigned long tamano) {
    if (setjmp(errores->salto)) return false;
    jpeg_mem_src(info, datos, tamano);
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    return true;
}

bool Descomprimir(jpeg_decompress_struct* info, ErroresJpeg* errores, unsigned char* primera, std::size_t paso) {
    if (setjmp(errores->salto)) return false;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW fila = primera + paso * info->output_scanline;
        jpeg_read_scanlines(info, &fila, 1);
    }
    // Reading up to the end-of-image marker makes truncated data an error.
    jpeg_finish_decompress(info);
    return true;
}

[[noreturn]] void FalloJpeg(const char* detalle) { throw Exception(std::string("Imagen JPEG defectuosa: ") + detalle); }

}  // namespace

QImage DecodificarJpeg(std::span<const std::uint8_t> datos) {
    if (datos.empty()) FalloJpeg("no hay datos");

    ErroresJpeg errores{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errores.base);
    errores.base.error_exit = SaltarAlError;
    errores.base.emit_message = TratarMensaje;
    errores.base.output_message = SinSalida;

    if (!CrearDescompresor(&info, &errores)) FalloJpeg(errores.mensaje);
    struct Destructor {
        jpeg_decompress_struct* info;
        ~Destructor() { jpeg_destroy_decompress(info); }
    } destructor{&info};

    if (!LeerCabecera(&info, &errores, datos.data(), static_cast<unsigned long>(datos.size())))
        FalloJpeg(errores.mensaje);
    if (static_cast<unsigned long>(info.image_width) * info.image_height > kMaxPixelesJpeg)
        FalloJpeg("imagen demasiado grande");

    // Decompression leaves the output size as the header gave it (no
    // scaling is requested).
    QImage imagen(static_cast<int>(info.image_width), static_cast<int>(info.image_height), QImage::Format_RGB888);
    if (imagen.isNull()) FalloJpeg("no hay memoria para la imagen");
    if (!Descomprimir(&info, &errores, imagen.bits(), static_cast<std::size_t>(imagen.bytesPerLine())))
        FalloJpeg(errores.mensaje);
    if (info.output_width != info.image_width || info.output_height != info.image_height || info.output_components != 3)
        FalloJpeg("formato de salida inesperado");
    return imagen.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// Windows icons
//
// Layout: ICONDIR (reserved 0, type 1, count), then `count` ICONDIRENTRY of
// 16 bytes (width, height, colour count, reserved, planes, bit count, size,
// offset), then the images. Each image is either a PNG file or a DIB: a
// BITMAPINFOHEADER whose height counts both bitmaps, the colour table, the
// colour (XOR) bitmap and the 1-bit AND mask, both stored bottom-up with
// rows padded to 4 bytes. Every read goes through Lector, which checks the
// bounds first.
//
// Whatever the bytes, the memory stays bounded: at most kMaxImagenesIcono
// entries, each at most kMaxLadoIcono pixels a side (PNG entries too, checked
// in their header before decoding), and at most kMaxPixelesIcono pixels for
// the whole file, counted before each image is allocated. Entries may point
// at the same bytes; each counts again.

namespace {

constexpr std::size_t kMaxImagenesIcono = 64;
constexpr std::uint32_t kMaxLadoIcono = 256;
constexpr std::size_t kMaxPixelesIcono = std::size_t{1} << 20;  // 16 images of 256 x 256, 4 MiB

[[noreturn]] void FalloIcono(const char* detalle) { throw Exception(std::string("Icono defectuoso: ") + detalle); }

class Lector {
public:
    explicit Lector(std::span<const std::uint8_t> datos) : datos_(datos) {}

    std::size_t Tamano() const { return datos_.size(); }

    std::uint8_t U8(std::size_t pos) const {
        Comprobar(pos, 1);
        return datos_[pos];
    }
    std::uint16_t U16(std::size_t pos) const {
        Comprobar(pos, 2);
        return static_cast<std::uint16_t>(datos_[pos] | datos_[pos + 1] << 8);
    }
    std::uint32_t U32(std::size_t pos) const {
        Comprobar(pos, 4);
        return static_cast<std::uint32_t>(datos_[pos]) | static_cast<std::uint32_t>(datos_[pos + 1]) << 8 |
               static_cast<std::uint32_t>(datos_[pos + 2]) << 16 | static_cast<std::uint32_t>(datos_[pos + 3]) << 24;
    }
    std::int32_t I32(std::size_t pos) const { return static_cast<std::int32_t>(U32(pos)); }

    // The bytes [pos, pos + n), checked.
    std::span<const std::uint8_t> Tramo(std::size_t pos, std::size_t n) const {
        Comprobar(pos, n);
        return datos_.subspan(pos, n);
    }

private:
    void Comprobar(std::size_t pos, std::size_t n) const {
        if (pos > datos_.size() || datos_.size() - pos < n) FalloIcono("datos incompletos");
    }

    std::span<const std::uint8_t> datos_;
};

struct ImagenIcono {
    QImage imagen;
    int bits;  // bits per pixel, to tell a 16-colour image from a 2-colour one
};

// The pixels the file may still decode.
class Presupuesto {
public:
    void Gastar(std::uint32_t ancho, std::uint32_t alto) {
        if (ancho < 1 || ancho > kMaxLadoIcono || alto < 1 || alto > kMaxLadoIcono) FalloIcono("dimensiones");
        const std::size_t pixeles = std::size_t{ancho} * alto;
        if (pixeles > quedan_) FalloIcono("demasiados pixeles en el archivo");
        quedan_ -= pixeles;
    }

private:
    std::size_t quedan_ = kMaxPixelesIcono;
};

constexpr std::array<std::uint8_t, 8> kFirmaPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t U32GranIndio(std::span<const std::uint8_t> d, std::size_t pos) {
    return static_cast<std::uint32_t>(d[pos]) << 24 | static_cast<std::uint32_t>(d[pos + 1]) << 16 |
           static_cast<std::uint32_t>(d[pos + 2]) << 8 | static_cast<std::uint32_t>(d[pos + 3]);
}

// The size comes from the IHDR chunk, which must follow the signature, and
// is paid for before Qt decodes anything.
ImagenIcono DecodificarPng(std::span<const std::uint8_t> datos, Presupuesto& presupuesto) {
    constexpr std::array<std::uint8_t, 8> kCabecera = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    constexpr std::size_t kFinCabecera = 8 + 8 + 13 + 4;  // signature, length and type, data, CRC
    if (datos.size() < kFinCabecera || !std::equal(kCabecera.begin(), kCabecera.end(), datos.begin() + 8))
        FalloIcono("cabecera PNG");
    const std::uint32_t ancho = U32GranIndio(datos, 16);
    const std::uint32_t alto = U32GranIndio(datos, 20);
    presupuesto.Gastar(ancho, alto);

    QImage imagen = QImage::fromData(QByteArrayView(datos.data(), static_cast<qsizetype>(datos.size())), "PNG");
    if (imagen.isNull()) FalloIcono("imagen PNG ilegible");
    if (imagen.width() != static_cast<int>(ancho) || imagen.height() != static_cast<int>(alto))
        FalloIcono("imagen PNG de otro tamano");
    return {imagen.convertToFormat(QImage::Format_ARGB32), 32};
}

// What a DIB's header says, checked.
struct CabeceraDib {
    std::size_t tamano;   // of the header: the colour table follows it
    std::size_t ancho;    // 1 to 256
    std::size_t alto;     // of one bitmap, half the height written: 1 to 256
    int bits;             // per pixel: 1, 4, 8, 24 or 32
    std::size_t colores;  // in the colour table
};

CabeceraDib LeerCabeceraDib(const Lector& dib) {
    const std::uint32_t tamanoCabecera = dib.U32(0);
    if (tamanoCabecera < 40 || tamanoCabecera > dib.Tamano()) FalloIcono("cabecera de mapa de bits");
    const std::int32_t ancho = dib.I32(4);
    const std::int32_t altoDoble = dib.I32(8);
    const std::uint16_t planos = dib.U16(12);
    const int bits = dib.U16(14);
    const std::uint32_t compresion = dib.U32(16);
    const std::uint32_t coloresUsados = dib.U32(32);

    // Icon images are at most 256 pixels a side; the height covers both
    // bitmaps and is positive (bottom-up).
    if (ancho < 1 || ancho > 256 || altoDoble < 2 || altoDoble > 512 || altoDoble % 2 != 0) FalloIcono("dimensiones");
    if (planos != 1) FalloIcono("planos");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) FalloIcono("bits por pixel");
    if (compresion != 0) FalloIcono("compresion no admitida");
    if (coloresUsados > 256 || (bits <= 8 && coloresUsados > (1u << bits))) FalloIcono("paleta");

    // A colour table may also precede true-colour pixels; it is skipped.
    const std::size_t colores = bits <= 8 && coloresUsados == 0 ? std::size_t{1} << bits : coloresUsados;
    return {tamanoCabecera, static_cast<std::size_t>(ancho), static_cast<std::size_t>(altoDoble / 2), bits, colores};
}

using PaletaDib = std::array<QRgb, 256>;

PaletaDib LeerPaleta(const Lector& dib, const CabeceraDib& cabecera) {
    PaletaDib paleta{};
    for (std::size_t i = 0; i < cabecera.colores && cabecera.bits <= 8; ++i) {
        const std::size_t pos = cabecera.tamano + 4 * i;
        paleta[i] = qRgb(dib.U8(pos + 2), dib.U8(pos + 1), dib.U8(pos));
    }
    return paleta;
}

// The colour bitmap, then the mask, each row padded to 4 bytes.
struct BitmapsDib {
    std::size_t filaColor;
    std::size_t filaMascara;
    std::span<const std::uint8_t> color;
    std::span<const std::uint8_t> mascara;  // empty when the file leaves it out
};

BitmapsDib LocalizarBitmaps(const Lector& dib, const CabeceraDib& cabecera) {
    const std::size_t w = cabecera.ancho;
    const std::size_t h = cabecera.alto;
    const std::size_t filaColor = (w * static_cast<std::size_t>(cabecera.bits) + 31) / 32 * 4;
    const std::size_t filaMascara = (w + 31) / 32 * 4;
    const std::size_t posColor = cabecera.tamano + 4 * cabecera.colores;
    const std::size_t posMascara = posColor + filaColor * h;
    const auto color = dib.Tramo(posColor, filaColor * h);
    // A 32-bit image carries its transparency in the alpha bytes; some
    // writers leave its AND mask out.
    const bool hayMascara = posMascara <= dib.Tamano() && dib.Tamano() - posMascara >= filaMascara * h;
    if (!hayMascara && cabecera.bits != 32) FalloIcono("falta la mascara");
    const auto mascara = hayMascara ? dib.Tramo(posMascara, filaMascara * h) : std::span<const std::uint8_t>{};
    return {filaColor, filaMascara, color, mascara};
}

// Old 32-bit icons leave every alpha byte at zero and rely on the mask.
bool UsaAlfa(const CabeceraDib& cabecera, std::span<const std::uint8_t> color) {
    if (cabecera.bits != 32) return false;
    for (std::size_t i = 3; i < color.size(); i += 4) {
        if (color[i] != 0) return true;
    }
    return false;
}

QRgb PixelDib(std::span<const std::uint8_t> fila, std::size_t x, const CabeceraDib& cabecera, const PaletaDib& paleta,
              bool usarAlfa) {
    if (cabecera.bits == 24) return qRgb(fila[3 * x + 2], fila[3 * x + 1], fila[3 * x]);
    if (cabecera.bits == 32)
        return qRgba(fila[4 * x + 2], fila[4 * x + 1], fila[4 * x], usarAlfa ? fila[4 * x + 3] : 255);
    const auto b = static_cast<std::size_t>(cabecera.bits);
    const std::size_t bit = x * b;
    const unsigned byte = fila[bit / 8];
    const unsigned desplazamiento = static_cast<unsigned>(8 - b - bit % 8);
    const std::size_t indice = (byte >> desplazamiento) & ((1u << b) - 1);
    if (indice >= cabecera.colores) FalloIcono("indice fuera de la paleta");
    return paleta[indice];
}

// Both bitmaps are stored bottom-up; a set bit of the mask is a transparent
// pixel, unless the alpha bytes carry the transparency.
void PintarDib(QImage& imagen, const CabeceraDib& cabecera, const BitmapsDib& bitmaps, const PaletaDib& paleta) {
    const bool usarAlfa = UsaAlfa(cabecera, bitmaps.color);
    const bool enmascarar = !usarAlfa && !bitmaps.mascara.empty();
    const std::size_t h = cabecera.alto;
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t filaArchivo = h - 1 - y;
        const auto color = bitmaps.color.subspan(filaArchivo * bitmaps.filaColor, bitmaps.filaColor);
        const auto mascara = enmascarar
                                 ? bitmaps.mascara.subspan(filaArchivo * bitmaps.filaMascara, bitmaps.filaMascara)
                                 : std::span<const std::uint8_t>{};
        auto* destino = reinterpret_cast<QRgb*>(imagen.scanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < cabecera.ancho; ++x) {
            const QRgb pixel = PixelDib(color, x, cabecera, paleta, usarAlfa);
            const bool transparente = enmascarar && ((mascara[x / 8] >> (7 - x % 8)) & 1) != 0;
            destino[x] = transparente ? 0 : pixel;
        }
    }
}

ImagenIcono DecodificarDib(std::span<const std::uint8_t> datos, Presupuesto& presupuesto) {
    const Lector dib(datos);
    const CabeceraDib cabecera = LeerCabeceraDib(dib);
    const PaletaDib paleta = LeerPaleta(dib, cabecera);
    const BitmapsDib bitmaps = LocalizarBitmaps(dib, cabecera);

    presupuesto.Gastar(static_cast<std::uint32_t>(cabecera.ancho), static_cast<std::uint32_t>(cabecera.alto));
    QImage imagen(static_cast<int>(cabecera.ancho), static_cast<int>(cabecera.alto), QImage::Format_ARGB32);
    if (imagen.isNull()) FalloIcono("no hay memoria para la imagen");
    PintarDib(imagen, cabecera, bitmaps, paleta);
    return {imagen, cabecera.bits};
}

std::vector<ImagenIcono> LeerIcono(std::span<const std::uint8_t> datos) {
    const Lector archivo(datos);
    if (archivo.U16(0) != 0 || archivo.U16(2) != 1) FalloIcono("no es un archivo de icono");
    const std::size_t cantidad = archivo.U16(4);
    if (cantidad == 0) FalloIcono("no contiene imagenes");
    if (cantidad > kMaxImagenesIcono) FalloIcono("demasiadas imagenes");

    Presupuesto presupuesto;
    std::vector<ImagenIcono> imagenes;
    imagenes.reserve(cantidad);
    for (std::size_t i = 0; i < cantidad; ++i) {
        const std::size_t entrada = 6 + 16 * i;
        const std::uint32_t tamano = archivo.U32(entrada + 8);
        const std::uint32_t posicion = archivo.U32(entrada + 12);
        const auto imagen = archivo.Tramo(posicion, tamano);
        if (imagen.size() >= kFirmaPng.size() && std::equal(kFirmaPng.begin(), kFirmaPng.end(), imagen.begin()))
            imagenes.push_back(DecodificarPng(imagen, presupuesto));
        else imagenes.push_back(DecodificarDib(imagen, presupuesto));
    }
    return imagenes;
}

}  // namespace

std::vector<QImage> DecodificarIcono(std::span<const std::uint8_t> datos) {
    std::vector<QImage> resultado;
    for (auto& imagen : LeerIcono(datos)) resultado.push_back(std::move(imagen.imagen));
    return resultado;
}

namespace {

// Of the images of an icon, the one that best fits a square of side `lado`.
const ImagenIcono& Mejor(const std::vector<ImagenIcono>& imagenes, int lado) {
    return *std::min_element(imagenes.begin(), imagenes.end(), [lado](const ImagenIcono& a, const ImagenIcono& b) {
        // Rank: exact width first (most colours first), then wider images
        // (smallest first), then narrower ones (widest first).
        const auto rango = [lado](const ImagenIcono& i) {
            const int w = i.imagen.width();
            if (w == lado) return std::array<int, 2>{0, -i.bits};
            if (w > lado) return std::array<int, 2>{1, w};
            return std::array<int, 2>{2, -w};
        };
        return rango(a) < rango(b);
    });
}

}  // namespace

QImage ImagenDeIcono(std::span<const std::uint8_t> datos, int lado) { return Mejor(LeerIcono(datos), lado).imagen; }

std::vector<QImage> ImagenesDeIcono(std::span<const std::uint8_t> datos) {
    const auto imagenes = LeerIcono(datos);
    std::vector<QImage> resultado;
    for (const ImagenIcono& i : imagenes) {
        const int lado = i.imagen.width();
        if (std::none_of(resultado.begin(), resultado.end(), [lado](const QImage& r) { return r.width() == lado; }))
            resultado.push_back(Mejor(imagenes, lado).imagen);
    }
    return resultado;
}
