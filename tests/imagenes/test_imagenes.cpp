// The embedded pictures and the JPEG and icon decoders.

#include "Excepciones.h"
#include "Imagenes.h"
#include "Recursos.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes an owned, writable copy, because the damage tests cut and overwrite bytes while the
// resource itself is only lent as a read-only span.
Bytes Copia(std::span<const std::uint8_t> datos) { return Bytes(datos.begin(), datos.end()); }

// Reads a little-endian value, so the bytes 0x20 0x01 give 0x0120. An offset past the end makes
// at() throw std::out_of_range, which fails the test instead of reading stray memory.
std::uint16_t U16(const Bytes& d, std::size_t pos) {
    return static_cast<std::uint16_t>(d.at(pos) | d.at(pos + 1) << 8);
}

// Joins two little-endian halves, low half first. The high half is widened to 32 bits before the
// shift, because a 16-bit value would be promoted to a signed int and lose room for its top bit.
std::uint32_t U32(const Bytes& d, std::size_t pos) {
    return static_cast<std::uint32_t>(U16(d, pos)) | static_cast<std::uint32_t>(U16(d, pos + 2)) << 16;
}

// Stores the low byte first, the mirror of U16; the casts drop anything above 16 bits. It
// overwrites in place and never grows the vector, so the bytes must already exist.
void Poner16(Bytes& d, std::size_t pos, unsigned valor) {
    d.at(pos) = static_cast<std::uint8_t>(valor);
    d.at(pos + 1) = static_cast<std::uint8_t>(valor >> 8);
}

// Writes the low half and then the high half: 0x12345678 becomes 78 56 34 12, which U32 reads back
// unchanged.
void Poner32(Bytes& d, std::size_t pos, std::uint32_t valor) {
    Poner16(d, pos, valor & 0xFFFF);
    Poner16(d, pos + 2, valor >> 16);
}

// Runs a decoder on data that may be damaged: it must either return or throw
// Exception, nothing else.
template <typename Decodificador>
void DecodificarSinRomper(Decodificador decodificar, const Bytes& datos) {
    // Only Exception is caught. Any other exception type passes through to GoogleTest and fails
    // the calling test, and the decoded result is thrown away.
    try {
        decodificar(datos);
    } catch (const Exception&) {}
}

// --- Embedded pictures -----------------------------------------------------

struct JpegEsperado {
    const char* nombre;
    int ancho;
    int alto;
};

constexpr JpegEsperado kJpegs[] = {
    {"formula1.jpg", 135, 24}, {"formula2.jpg", 146, 24}, {"formula3.jpg", 103, 22}, {"formula4.jpg", 103, 22},
    {"formula5.jpg", 87, 22},  {"formula6.jpg", 86, 22},  {"logo.jpg", 97, 22},
};

// The plain mean of the three channels, 0 to 255 and rounded down; pure blue gives 85. The tests
// compare it with thresholds, not with exact values.
int Brillo(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

TEST(Recursos, NombreDesconocidoDaVacio) {
    EXPECT_TRUE(Recurso("").empty());
    EXPECT_TRUE(Recurso("formula7.jpg").empty());
    // The lookup is case-sensitive: the same name in lower case is one of the embedded files.
    EXPECT_TRUE(Recurso("Logo.jpg").empty());
    EXPECT_FALSE(Recurso("programa.ico").empty());
}

TEST(Recursos, LosJpegSonJfifBaselineDeTresComponentes) {
    for (const auto& esperado : kJpegs) {
        SCOPED_TRACE(esperado.nombre);
        const Bytes d = Copia(Recurso(esperado.nombre));
        // An assertion that stops the test, since the lines below index up to byte 10 without
        // bounds checks.
        ASSERT_GT(d.size(), 20u);
        EXPECT_EQ(d[0], 0xFF);
        EXPECT_EQ(d[1], 0xD8);
        // The explicit length 5 keeps the closing zero byte in the expected string; built from the
        // literal alone it would end after four characters. The identifier sits at 6 because the
        // start marker, the APP0 marker and the segment length take two bytes each.
        EXPECT_EQ(std::string(d.begin() + 6, d.begin() + 11), std::string("JFIF\0", 5));
        // Walk the markers up to the frame header: it must be SOF0.
        std::size_t pos = 2;
        // Each segment is a two-byte marker and a big-endian length that counts its own two bytes,
        // so the step is 2 + length: an APP0 of length 16 at position 2 leads to 20. Markers 0xC4
        // and 0xCC lie in the frame range but carry coding tables, so they are stepped over as
        // well.
        while (pos + 4 <= d.size() && d[pos] == 0xFF &&
               (d[pos + 1] < 0xC0 || d[pos + 1] > 0xCF || d[pos + 1] == 0xC4 || d[pos + 1] == 0xCC))
            pos += 2u + (static_cast<std::size_t>(d[pos + 2]) << 8 | d[pos + 3]);
        ASSERT_LT(pos + 10, d.size());
        EXPECT_EQ(d[pos + 1], 0xC0) << "no es baseline";
        // The component count follows the marker (2 bytes), length (2), precision (1), height (2)
        // and width (2), hence offset 9.
        EXPECT_EQ(d[pos + 9], 3) << "componentes";
    }
}

TEST(Recursos, CadaJpegSeDecodificaASuTamano) {
    for (const auto& esperado : kJpegs) {
        SCOPED_TRACE(esperado.nombre);
        const QImage imagen = DecodificarJpeg(Recurso(esperado.nombre));
        EXPECT_EQ(imagen.width(), esperado.ancho);
        EXPECT_EQ(imagen.height(), esperado.alto);
        EXPECT_EQ(imagen.format(), QImage::Format_RGB32);
    }
}

TEST(Recursos, LasFormulasSonNegroSobreBlanco) {
    for (const auto& esperado : kJpegs) {
        // The logo has a dark background, so neither the dark-pixel count nor the white margins
        // apply to it; it has a test of its own below.
        if (std::string(esperado.nombre) == "logo.jpg") continue;
        SCOPED_TRACE(esperado.nombre);
        const QImage imagen = DecodificarJpeg(Recurso(esperado.nombre));
        int oscuros = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) oscuros += Brillo(imagen.pixel(x, y)) < 64;
        // A blank picture of the right size would pass the size test; this makes sure that
        // something was drawn.
        EXPECT_GT(oscuros, 50);
        // The margins are white: the text is not clipped at any edge.
        for (int x = 0; x < imagen.width(); ++x) {
            // JPEG is lossy, so white is tested as brighter than 200 and not as exactly 255.
            EXPECT_GT(Brillo(imagen.pixel(x, 0)), 200);
            EXPECT_GT(Brillo(imagen.pixel(x, imagen.height() - 1)), 200);
        }
        for (int y = 0; y < imagen.height(); ++y) {
            EXPECT_GT(Brillo(imagen.pixel(0, y)), 200);
            EXPECT_GT(Brillo(imagen.pixel(imagen.width() - 1, y)), 200);
        }
    }
}

TEST(Recursos, ElLogoEsAzulOscuroConRayoAmarillo) {
    const QImage logo = DecodificarJpeg(Recurso("logo.jpg"));
    // A background pixel near the bottom edge of the 97 x 22 logo. Blue must lead red by more than
    // 40, a gap wide enough to absorb compression noise.
    const QRgb fondo = logo.pixel(60, 19);
    EXPECT_GT(qBlue(fondo), qRed(fondo) + 40);
    EXPECT_LT(Brillo(fondo), 128);
    // The flash, near the left: yellow, so red and green high, blue low. A
    // decoder that swapped red and blue would fail here.
    const QRgb rayo = logo.pixel(10, 10);
    EXPECT_GT(qRed(rayo), 180);
    EXPECT_GT(qGreen(rayo), 150);
    EXPECT_LT(qBlue(rayo), 100);
}

// One image as the directory and its bitmap header describe it.
struct ImagenIco {
    // Width and height at once: the embedded icons are square.
    int lado;
    int bits;
};

struct IcoEsperado {
    const char* nombre;
    std::vector<ImagenIco> imagenes;
};

// The images are listed in directory order, because the tests match them with the decoder's
// results by index. The last icon holds two images 32 wide, at 1 and at 4 bits, which the test of
// choosing by colours depends on.
const IcoEsperado kIconos[] = {
    {"informacion.ico", {{48, 4}, {32, 4}, {16, 4}}},
    {"enter.ico", {{32, 4}}},
    {"programa.ico", {{32, 1}, {32, 4}, {16, 4}}},
};

// Only membership in this table is tested, so its order does not matter. qRgb sets alpha to 255,
// which lets an opaque decoded pixel be compared as a whole value.
constexpr QRgb kPaleta16[] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

TEST(Recursos, LosIconosTienenLasImagenesPedidas) {
    for (const auto& esperado : kIconos) {
        SCOPED_TRACE(esperado.nombre);
        const Bytes d = Copia(Recurso(esperado.nombre));
        // The image count is at offset 4 of the six-byte file header. It is asserted, like the
        // decoder's own count, before anything is indexed with it.
        ASSERT_EQ(U16(d, 4), esperado.imagenes.size());
        const auto imagenes = DecodificarIcono(d);
        ASSERT_EQ(imagenes.size(), esperado.imagenes.size());
        for (std::size_t i = 0; i < imagenes.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& e = esperado.imagenes[i];
            // Directory entries are 16 bytes each and follow the six-byte header, so entry 2
            // starts at 38.
            const std::size_t entrada = 6 + 16 * i;
            EXPECT_EQ(d.at(entrada), e.lado);
            EXPECT_EQ(d.at(entrada + 1), e.lado);
            // The entry stores a number of colours, not a depth: 1 << 4 is 16 and 1 << 1 is 2.
            EXPECT_EQ(d.at(entrada + 2), 1 << e.bits) << "colores en el directorio";
            EXPECT_EQ(U16(d, entrada + 6), e.bits) << "bits en el directorio";
            // The entry's last field is the file position of the image. The depth is stored again
            // 14 bytes into the bitmap header, and both copies must agree.
            const std::size_t dib = U32(d, entrada + 12);
            EXPECT_EQ(U16(d, dib + 14), e.bits) << "bits en la cabecera";

            const QImage& imagen = imagenes[i];
            EXPECT_EQ(imagen.size(), QSize(e.lado, e.lado));
            EXPECT_EQ(imagen.format(), QImage::Format_ARGB32);
            EXPECT_EQ(qAlpha(imagen.pixel(0, 0)), 0) << "el fondo es transparente";
            int opacos = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x) {
                    const QRgb p = imagen.pixel(x, y);
                    // The colour beneath a transparent pixel has no visible meaning, so only
                    // opaque pixels are held to the palette.
                    if (qAlpha(p) == 0) continue;
                    ++opacos;
                    ASSERT_EQ(qAlpha(p), 255);
                    if (e.bits == 1) {
                        ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                    } else {
                        ASSERT_NE(std::find(std::begin(kPaleta16), std::end(kPaleta16), p), std::end(kPaleta16));
                    }
                }
            // More than a quarter of the square must be opaque, 256 pixels at 32 x 32, so a mask
            // read inverted or as all transparent is likely to show up here.
            EXPECT_GT(opacos, e.lado * e.lado / 4) << "hay dibujo";
        }
    }
}

// Qt's own .ico reader, where installed, is an independent reading of the
// same files: bit order, row order and mask must agree pixel for pixel.
TEST(Recursos, LosIconosCoincidenConElLectorDeQt) {
    // Qt finds this reader as a plugin at run time, so its absence skips the test and does not
    // fail it.
    if (!QImageReader::supportedImageFormats().contains("ico")) GTEST_SKIP() << "Qt sin lector de .ico";
    for (const auto& esperado : kIconos) {
        SCOPED_TRACE(esperado.nombre);
        const auto datos = Recurso(esperado.nombre);
        // The byte array is declared before the buffer, and the buffer before the reader, since
        // each one points into the one before it and must be destroyed first.
        QByteArray bytes(reinterpret_cast<const char*>(datos.data()), static_cast<qsizetype>(datos.size()));
        QBuffer buffer(&bytes);
        QImageReader lector(&buffer, "ico");
        const auto nuestras = DecodificarIcono(datos);
        ASSERT_EQ(lector.imageCount(), static_cast<int>(nuestras.size()));
        for (std::size_t i = 0; i < nuestras.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(lector.jumpToImage(static_cast<int>(i)));
            // Both sides are brought to ARGB32, so that pixel values can be compared whatever
            // format Qt's reader chose.
            const QImage deQt = lector.read().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(deQt.size(), nuestras[i].size());
            for (int y = 0; y < deQt.height(); ++y)
                for (int x = 0; x < deQt.width(); ++x) {
                    const QRgb a = deQt.pixel(x, y);
                    const QRgb b = nuestras[i].pixel(x, y);
                    // Alpha is compared first and for every pixel; colour is compared only where
                    // the pixel shows, as the two readers may keep different values under the
                    // mask.
                    ASSERT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
                    if (qAlpha(a) != 0) {
                        ASSERT_EQ(a, b) << x << "," << y;
                    }
                }
        }
    }
}

TEST(Recursos, ImagenDeIconoEligeLaDeMasColores) {
    const auto programa = Recurso("programa.ico");
    const auto imagenes = DecodificarIcono(programa);
    ASSERT_EQ(imagenes.size(), 3u);
    // Images 0 and 1 are both 32 wide; the 4-bit one at index 1 must win over the 1-bit one that
    // comes first in the file.
    EXPECT_EQ(ImagenDeIcono(programa, 32), imagenes[1]);
    EXPECT_EQ(ImagenDeIcono(programa, 16), imagenes[2]);
    // One image per width for a window's icon, chosen as above.
    const auto porLado = ImagenesDeIcono(programa);
    ASSERT_EQ(porLado.size(), 2u);
    // The order of the widths is left open: each result is checked against the choice for its own
    // width, and the two widths must differ.
    EXPECT_EQ(porLado[0], ImagenDeIcono(programa, porLado[0].width()));
    EXPECT_EQ(porLado[1], ImagenDeIcono(programa, porLado[1].width()));
    EXPECT_NE(porLado[0].width(), porLado[1].width());

    const auto informacion = Recurso("informacion.ico");
    const auto tamanos = DecodificarIcono(informacion);
    // The sizes in this file are 48, 32 and 16. An exact width is taken as it is, 33 has to go up
    // to 48, and 64 exceeds them all and falls back to 48.
    EXPECT_EQ(ImagenDeIcono(informacion, 16), tamanos[2]);
    EXPECT_EQ(ImagenDeIcono(informacion, 33), tamanos[0]);  // the smallest wider
    EXPECT_EQ(ImagenDeIcono(informacion, 64), tamanos[0]);  // the widest
}

// --- Damaged data -----------------------------------------------------------

using Decodificador = std::function<void(const Bytes&)>;

// Pairs an embedded file with the decoder that reads it, so that each damage test runs over both
// formats in one loop. The common signature drops the decoded result, as only the outcome matters
// there.
struct Formato {
    const char* nombre;
    Decodificador decodificar;
};

const Formato kFormatos[] = {
    {"formula1.jpg", [](const Bytes& d) { DecodificarJpeg(d); }},
    {"formula2.jpg", [](const Bytes& d) { DecodificarJpeg(d); }},
    {"logo.jpg", [](const Bytes& d) { DecodificarJpeg(d); }},
    {"informacion.ico", [](const Bytes& d) { DecodificarIcono(d); }},
    {"enter.ico", [](const Bytes& d) { DecodificarIcono(d); }},
    {"programa.ico", [](const Bytes& d) { DecodificarIcono(d); }},
};

TEST(DatosDanados, CualquierTruncadoLanzaException) {
    for (const auto& formato : kFormatos) {
        SCOPED_TRACE(formato.nombre);
        const Bytes completo = Copia(Recurso(formato.nombre));
        // Shows that the undamaged file decodes, so that a throw further down can only come from
        // the cut.
        ASSERT_NO_THROW(formato.decodificar(completo));
        // Covers lengths from 0 up to one byte short of the whole file, so even the loss of the
        // very last byte must be noticed.
        for (std::size_t n = 0; n < completo.size(); ++n) {
            const Bytes truncado(completo.begin(), completo.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_THROW(formato.decodificar(truncado), Exception) << "truncado a " << n << " bytes";
        }
    }
}

TEST(DatosDanados, BasuraLanzaException) {
    // The fixed seed makes the bytes the same on every run, so a failure can be repeated.
    std::mt19937 azar(12345);
    // Six bytes is just an icon file header, and 22 is that header with one directory entry; the
    // sizes around them stop inside or go beyond these structures.
    for (std::size_t n : {1u, 2u, 6u, 22u, 100u, 4000u}) {
        Bytes basura(n);
        for (auto& b : basura) b = static_cast<std::uint8_t>(azar());
        EXPECT_THROW(DecodificarJpeg(basura), Exception) << n;
        EXPECT_THROW(DecodificarIcono(basura), Exception) << n;
    }
    // Well-formed beginnings followed by nonsense.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // insert, not resize(200, 0x5A): GCC 16 warns wrongly (array-bounds) on
    // the fill that resize inlines.
    jpeg.insert(jpeg.end(), 200 - jpeg.size(), 0x5A);
    // The first 20 bytes form a complete APP0 segment, so the decoder meets 0x5A exactly where the
    // next marker should begin with 0xFF.
    EXPECT_THROW(DecodificarJpeg(jpeg), Exception);
    // A valid header announcing one image. The entry after it is all 0x5A, so it points to
    // position 0x5A5A5A5A in a file of 200 bytes.
    Bytes ico = {0, 0, 1, 0, 1, 0};
    ico.insert(ico.end(), 200 - ico.size(), 0x5A);
    EXPECT_THROW(DecodificarIcono(ico), Exception);
}

// Overwriting any single byte of a real file leaves the decoders either
// decoding something or throwing Exception; never a crash or an endless loop.
TEST(DatosDanados, UnByteCambiadoNoRompeNada) {
    for (const auto& formato : kFormatos) {
        SCOPED_TRACE(formato.nombre);
        const Bytes original = Copia(Recurso(formato.nombre));
        // The whole of the small headers, then a sample of the pixel data.
        for (std::size_t pos = 0; pos < original.size(); pos += pos < 400 ? 1 : 7) {
            // All bits clear, all bits set, and only the top bit set, which turns sizes and
            // lengths into zero, very large or negative-looking values.
            for (std::uint8_t valor : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
                Bytes cambiado = original;
                cambiado[pos] = valor;
                DecodificarSinRomper(formato.decodificar, cambiado);
            }
        }
    }
}

// --- Icon variants that the program's own files do not use -------------------

constexpr QRgb kTransparente = 0;

// Builds a one-image .ico: a w x h DIB at `bits` per pixel. `valores` holds,
// top row first, the palette index (bits <= 8) or the 0xAARRGGBB colour;
// `transparente` marks the pixels whose AND bit is set.
Bytes IconoDib(int bits, int w, int h, const std::vector<QRgb>& paleta, const std::vector<std::uint32_t>& valores,
               const std::vector<bool>& transparente) {
    // Rows are padded to a multiple of four bytes. Three pixels at 24 bits are 72 bits: (72 + 31)
    // / 32 is 3, so the row takes 12 bytes, of which 9 hold pixels.
    const auto filaColor = static_cast<std::size_t>((w * bits + 31) / 32 * 4);
    const auto filaMascara = static_cast<std::size_t>((w + 31) / 32 * 4);
    const auto uw = static_cast<std::size_t>(w);
    const auto uh = static_cast<std::size_t>(h);
    // Header, palette, colour rows and mask rows in that order: five colours at 3 x 2 and 4 bits
    // give 40 + 20 + (4 + 4) * 2 = 76 bytes. The zero fill is needed, because the packed pixels
    // and mask bits are ORed in and the compression field is never written.
    Bytes dib(40 + 4 * paleta.size() + (filaColor + filaMascara) * uh, 0);
    Poner32(dib, 0, 40);
    Poner32(dib, 4, static_cast<std::uint32_t>(w));
    // An icon's bitmap header counts the colour rows and the mask rows together, so a picture 2
    // high is stored as 4.
    Poner32(dib, 8, static_cast<std::uint32_t>(2 * h));
    Poner16(dib, 12, 1);
    Poner16(dib, 14, static_cast<unsigned>(bits));
    Poner32(dib, 32, bits <= 8 ? static_cast<std::uint32_t>(paleta.size()) : 0);
    for (std::size_t i = 0; i < paleta.size(); ++i) {
        // Palette entries are stored blue, green, red, and a fourth byte that stays zero.
        dib[40 + 4 * i] = static_cast<std::uint8_t>(qBlue(paleta[i]));
        dib[41 + 4 * i] = static_cast<std::uint8_t>(qGreen(paleta[i]));
        dib[42 + 4 * i] = static_cast<std::uint8_t>(qRed(paleta[i]));
    }
    const std::size_t color = 40 + 4 * paleta.size();
    const std::size_t mascara = color + filaColor * uh;
    for (std::size_t y = 0; y < uh; ++y) {
        const std::size_t fila = uh - 1 - y;  // bottom-up
        for (std::size_t x = 0; x < uw; ++x) {
            const std::uint32_t v = valores[y * uw + x];
            std::uint8_t* p = &dib[color + fila * filaColor];
            const auto ub = static_cast<std::size_t>(bits);
            if (bits <= 8) {
                const std::size_t bit = x * ub;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0 within byte 0, and x = 2 starts byte 1. The index must fit in `bits`, or
                // it would spill into its neighbour.
                p[bit / 8] = static_cast<std::uint8_t>(p[bit / 8] | v << (8 - ub - bit % 8));
            } else {
                // Writes the low byte first, giving blue, green, red and, at 32 bits only, alpha;
                // at 24 bits the top byte of the value is left out.
                for (std::size_t k = 0; k < ub / 8; ++k) p[x * ub / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
            }
            // The mask has one bit per pixel with the leftmost on top: x = 0 sets 0x80 and x = 2
            // sets 0x20.
            if (transparente[y * uw + x])
                dib[mascara + fila * filaMascara + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    // Six bytes of header and one 16-byte entry, which is why the image position stored below is
    // 22.
    Bytes ico(22, 0);
    Poner16(ico, 2, 1);
    Poner16(ico, 4, 1);
    // The size field is a single byte, so 256 wraps to 0, which is how the format writes 256.
    ico[6] = static_cast<std::uint8_t>(w);
    ico[7] = static_cast<std::uint8_t>(h);
    Poner16(ico, 10, 1);
    Poner16(ico, 12, static_cast<unsigned>(bits));
    Poner32(ico, 14, static_cast<std::uint32_t>(dib.size()));
    Poner32(ico, 18, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// 3 x 2 pixels: an odd width, so every row has padding; top-left transparent.
const std::vector<bool> kMascara = {true, false, false, false, false, false};
const QRgb kRojo = qRgb(255, 0, 0), kVerde = qRgb(0, 128, 0), kAzul = qRgb(0, 0, 255), kBlanco = qRgb(255, 255, 255),
           kNegro = qRgb(0, 0, 0);

// One generated icon with the pixels it must decode to. An expected pixel with alpha 0 asks only
// for transparency, not for a particular colour.
struct Variante {
    const char* nombre;
    Bytes ico;
    std::vector<QRgb> esperado;  // top row first
};

std::vector<Variante> Variantes() {
    const std::vector<QRgb> paleta = {kNegro, kRojo, kVerde, kAzul, kBlanco};
    // Row by row, these indices pick the entries of `colores` through the palette; the first one,
    // black, turns transparent through kMascara.
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 1};
    const std::vector<QRgb> colores = {kTransparente, kRojo, kVerde, kAzul, kBlanco, kRojo};
    // Mixes opaque, half-transparent and fully transparent pixels. The fifth is white with alpha 0
    // and its mask bit is clear, so its transparency can come only from the alpha byte.
    std::vector<std::uint32_t> argb = {0, 0xFF00FF00, 0x80FF0000, 0xFF0000FF, 0x00FFFFFF, 0xFFFFFFFF};
    std::vector<std::uint32_t> sinAlfa(argb.size());
    // Clears each alpha byte, so the decoder has nothing but the mask to go by; the fifth pixel,
    // transparent above, must now come out opaque white.
    std::transform(argb.begin(), argb.end(), sinAlfa.begin(), [](std::uint32_t v) { return v & 0xFFFFFF; });
    return {
        {"1 bit",
         IconoDib(1, 3, 2, {kNegro, kBlanco}, {0, 1, 0, 1, 1, 0}, kMascara),
         {kTransparente, kBlanco, kNegro, kBlanco, kBlanco, kNegro}},
        {"4 bits", IconoDib(4, 3, 2, paleta, indices, kMascara), colores},
        {"8 bits", IconoDib(8, 3, 2, paleta, indices, kMascara), colores},
        {"24 bits", IconoDib(24, 3, 2, {}, {0, 0xFF0000, 0x008000, 0x0000FF, 0xFFFFFF, 0xFF0000}, kMascara), colores},
        // With alpha, the alpha bytes rule and the mask is ignored.
        {"32 bits con alfa",
         IconoDib(32, 3, 2, {}, argb, std::vector<bool>(6, false)),
         {0, 0xFF00FF00, 0x80FF0000, 0xFF0000FF, 0x00FFFFFF, 0xFFFFFFFF}},
        // Without any alpha, the mask does.
        {"32 bits sin alfa",
         IconoDib(32, 3, 2, {}, sinAlfa, kMascara),
         {kTransparente, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF}},
    };
}

TEST(Variantes, CadaProfundidadSeLeeBien) {
    for (const auto& v : Variantes()) {
        SCOPED_TRACE(v.nombre);
        const auto imagenes = DecodificarIcono(v.ico);
        ASSERT_EQ(imagenes.size(), 1u);
        ASSERT_EQ(imagenes[0].size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const QRgb esperado = v.esperado[static_cast<std::size_t>(y * 3 + x)];
                const QRgb leido = imagenes[0].pixel(x, y);
                if (qAlpha(esperado) == 0) {
                    EXPECT_EQ(qAlpha(leido), 0) << x << "," << y;
                } else {
                    EXPECT_EQ(leido, esperado) << x << "," << y;
                }
            }
    }
}

TEST(Variantes, ImagenPngDentroDelIcono) {
    QImage png(5, 4, QImage::Format_ARGB32);
    png.fill(qRgba(10, 20, 30, 255));
    // One transparent corner proves that the PNG's alpha survives, which a uniformly opaque
    // picture would not show.
    png.setPixel(4, 3, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(png.save(&buffer, "PNG"));

    Bytes ico(22, 0);
    Poner16(ico, 2, 1);
    Poner16(ico, 4, 1);
    ico[6] = 5;
    ico[7] = 4;
    // Besides the size bytes, the entry gives only the length and position of the PNG; its planes
    // and depth stay zero and the icon must still be accepted.
    Poner32(ico, 14, static_cast<std::uint32_t>(bytes.size()));
    Poner32(ico, 18, 22);
    ico.insert(ico.end(), bytes.begin(), bytes.end());
    const auto imagenes = DecodificarIcono(ico);
    ASSERT_EQ(imagenes.size(), 1u);
    EXPECT_EQ(imagenes[0].format(), QImage::Format_ARGB32);
    EXPECT_EQ(imagenes[0], png);

    // The PNG starts at 22 and its width field at 38, so byte 40 is the third byte of the width: 5
    // becomes 0xFF05, or 65285, and the chunk's checksum no longer matches.
    ico[40] ^= 0xFF;  // damage the PNG's header
    EXPECT_THROW(DecodificarIcono(ico), Exception);
}

// Each row spoils one field of a valid 4-bit icon.
TEST(Variantes, CamposInvalidosLanzanException) {
    const Bytes valido = IconoDib(4, 3, 2, {kNegro, kRojo}, {0, 1, 0, 1, 1, 0}, kMascara);
    ASSERT_NO_THROW(DecodificarIcono(valido));
    const std::size_t dib = 22;
    // Offsets below 22 hit the header or the directory entry, and those from `dib` on hit the
    // bitmap. With a count of 2, the bitmap header is read as the second entry, and its planes and
    // depth, 1 and 4, form the position 0x40001, far outside the file. The last row changes the
    // first colour byte after the two-colour palette, giving index 15 twice.
    const struct {
        const char* nombre;
        std::function<void(Bytes&)> estropear;
    } casos[] = {
        {"reservado", [](Bytes& d) { Poner16(d, 0, 1); }},
        {"cursor en vez de icono", [](Bytes& d) { Poner16(d, 2, 2); }},
        {"ninguna imagen", [](Bytes& d) { Poner16(d, 4, 0); }},
        {"dos imagenes en el directorio, una entrada", [](Bytes& d) { Poner16(d, 4, 2); }},
        {"posicion fuera del archivo", [](Bytes& d) { Poner32(d, 18, 0xFFFFFFF0); }},
        {"tamano fuera del archivo", [](Bytes& d) { Poner32(d, 14, 0xFFFFFFF0); }},
        {"cabecera corta", [](Bytes& d) { Poner32(d, dib, 12); }},
        {"cabecera enorme", [](Bytes& d) { Poner32(d, dib, 0x7FFFFFFF); }},
        {"ancho cero", [](Bytes& d) { Poner32(d, dib + 4, 0); }},
        {"ancho negativo", [](Bytes& d) { Poner32(d, dib + 4, 0xFFFFFFFD); }},
        {"ancho excesivo", [](Bytes& d) { Poner32(d, dib + 4, 100000); }},
        {"alto impar", [](Bytes& d) { Poner32(d, dib + 8, 3); }},
        {"alto de arriba abajo", [](Bytes& d) { Poner32(d, dib + 8, 0xFFFFFFFC); }},
        {"alto mayor que los datos", [](Bytes& d) { Poner32(d, dib + 8, 40); }},
        {"planos", [](Bytes& d) { Poner16(d, dib + 12, 2); }},
        {"bits por pixel", [](Bytes& d) { Poner16(d, dib + 14, 3); }},
        {"compresion", [](Bytes& d) { Poner32(d, dib + 16, 2); }},
        {"paleta mayor que la profundidad", [](Bytes& d) { Poner32(d, dib + 32, 17); }},
        {"indice fuera de la paleta", [](Bytes& d) { d[dib + 40 + 8] = 0xFF; }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from a fresh copy, so the faults do not add up.
        Bytes d = valido;
        caso.estropear(d);
        EXPECT_THROW(DecodificarIcono(d), Exception);
    }
}

// --- Hostile icons -----------------------------------------------------------

// An .ico whose directory has `entradas` entries (`declaradas` in its count),
// all pointing at the same image bytes.
Bytes IconoCompartido(std::size_t entradas, const Bytes& imagen, std::size_t declaradas = 0) {
    // The images start right after the directory. With 65535 entries it takes 6 + 16 * 65535 =
    // 1048566 bytes, while the shared image is stored once.
    const std::size_t cabecera = 6 + 16 * entradas;
    Bytes ico(cabecera, 0);
    Poner16(ico, 2, 1);
    // Zero means that the count is the true one; another value makes the header disagree with the
    // entries present.
    Poner16(ico, 4, static_cast<unsigned>(declaradas != 0 ? declaradas : entradas));
    for (std::size_t i = 0; i < entradas; ++i) {
        Poner32(ico, 6 + 16 * i + 8, static_cast<std::uint32_t>(imagen.size()));
        Poner32(ico, 6 + 16 * i + 12, static_cast<std::uint32_t>(cabecera));
    }
    ico.insert(ico.end(), imagen.begin(), imagen.end());
    return ico;
}

// The image bytes of a one-image icon from IconoDib.
Bytes Dib(int lado) {
    const auto n = static_cast<std::size_t>(lado * lado);
    const Bytes ico =
        IconoDib(1, lado, lado, {kNegro, kBlanco}, std::vector<std::uint32_t>(n, 1), std::vector<bool>(n, false));
    // Drops the 22 bytes of header and entry, because IconoCompartido writes its own directory.
    return Bytes(ico.begin() + 22, ico.end());
}

Bytes Png(int ancho, int alto) {
    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    imagen.fill(qRgba(10, 20, 30, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return Bytes(bytes.begin(), bytes.end());
}

// The peak only ever rises, so a difference of two readings shows growth beyond everything used
// before, not current use. Linux reports it in KiB.
long PicoDeMemoriaKib() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Small files that ask for much memory: each is refused before the memory is
// taken. Before the limits, the first one alone decoded 65,535 images.
TEST(IconosHostiles, SeRechazanSinGastarMemoria) {
    const Bytes dib32 = Dib(32);
    const Bytes dib256 = Dib(256);
    // A single colour compresses to a small file, yet each decoded copy needs 1024 * 1024 * 4
    // bytes, 4 MiB; 64 entries would ask for 256 MiB.
    const Bytes png1024 = Png(1024, 1024);
    // Several cases sit one step past a limit that the next test accepts: 65 entries against 64,
    // 17 large images against 16, and a side of 257 against 256. The last case lacks only the
    // final byte of its mask.
    const struct {
        const char* nombre;
        Bytes ico;
    } casos[] = {
        {"65535 entradas de 32 x 32", IconoCompartido(65535, dib32)},
        {"65 entradas", IconoCompartido(65, dib32)},
        {"17 entradas de 256 x 256 sobre los mismos bytes", IconoCompartido(17, dib256)},
        {"64 entradas PNG de 1024 x 1024", IconoCompartido(64, png1024)},
        {"PNG de 257 x 1", IconoCompartido(1, Png(257, 1))},
        {"PNG de 1 x 257", IconoCompartido(1, Png(1, 257))},
        {"PNG sin cabecera IHDR", IconoCompartido(1, Bytes(png1024.begin(), png1024.begin() + 8))},
        {"directorio de 64 entradas con una", IconoCompartido(1, dib32, 64)},
        {"imagen cortada",
         [&] {
             Bytes ico = IconoCompartido(1, dib256);
             ico.resize(ico.size() - 1);
             return ico;
         }()},
    };
    // Read after the cases are built, so that the memory spent on making them is already part of
    // the peak.
    const long antes = PicoDeMemoriaKib();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_THROW(DecodificarIcono(caso.ico), Exception);
        EXPECT_THROW(ImagenDeIcono(caso.ico, 32), Exception);
    }
    // A fault here would decode hundreds of megabytes.
    EXPECT_LT(PicoDeMemoriaKib() - antes, 64 * 1024);
}

// The limits themselves: 64 entries, and 16 images of 256 x 256 in all.
TEST(IconosHostiles, LosLimitesSeAdmiten) {
    EXPECT_EQ(DecodificarIcono(IconoCompartido(64, Dib(32))).size(), 64u);
    // Sixteen images of 256 x 256 make 1048576 pixels, the most accepted in one file.
    const auto grandes = DecodificarIcono(IconoCompartido(16, Dib(256)));
    ASSERT_EQ(grandes.size(), 16u);
    EXPECT_EQ(grandes[15].size(), QSize(256, 256));
    EXPECT_EQ(DecodificarIcono(IconoCompartido(1, Png(256, 256)))[0].size(), QSize(256, 256));
}

TEST(Variantes, JpegDeOtrosTipos) {
    // Qt's writer gives a grey-scale JPEG for a grey-scale image and a
    // progressive one on request; both decode to RGB at their own size.
    QImage gris(17, 9, QImage::Format_Grayscale8);
    gris.fill(200);
    for (bool progresivo : {false, true}) {
        SCOPED_TRACE(progresivo);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter escritor(&buffer, "jpeg");
        // Without a JPEG plugin there is nothing to decode, so the test is skipped.
        if (!escritor.canWrite()) GTEST_SKIP() << "Qt sin escritor JPEG";
        escritor.setProgressiveScanWrite(progresivo);
        ASSERT_TRUE(escritor.write(gris));
        const QImage leida = DecodificarJpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                       static_cast<std::size_t>(bytes.size())));
        EXPECT_EQ(leida.size(), QSize(17, 9));
        EXPECT_EQ(leida.format(), QImage::Format_RGB32);
        // The centre pixel may drift by up to 3 through lossy coding, but in a grey picture red
        // and blue must stay equal.
        EXPECT_NEAR(qRed(leida.pixel(8, 4)), 200, 3);
        EXPECT_EQ(qRed(leida.pixel(8, 4)), qBlue(leida.pixel(8, 4)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Image format plugins (Qt's .ico and JPEG readers, used for comparison)
    // are found through the application object.
    QCoreApplication aplicacion(argc, argv);
    // Removes GoogleTest's own options from argc and argv. The tests run while the application
    // object is alive, since it is destroyed only when main returns.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
