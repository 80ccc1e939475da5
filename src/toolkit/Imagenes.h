// Decoders for the pictures that the windows hold: JPEG images (through
// libjpeg) and Windows icons (a parser of our own). Both take the file's bytes
// and throw Exception on data they cannot decode; neither keeps the bytes.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

// The JPEG's pixels at its own size, as QImage::Format_RGB32. Grey-scale
// JPEGs come out as grey RGB. Damaged or truncated data, including a
// missing end-of-image marker, throws Exception.
QImage DecodificarJpeg(std::span<const std::uint8_t> datos);

// Every image of a .ico file, in the order of the file's directory, as
// QImage::Format_ARGB32 with the transparent pixels at alpha 0. Images may
// be classic bitmaps (1, 4, 8, 24 or 32 bits per pixel with AND mask) or PNG.
// Malformed data throws Exception, and so does a file beyond the limits that
// keep its memory bounded: more than 64 images, an image over 256 pixels a
// side, or more than 2^20 pixels in all.
std::vector<QImage> DecodificarIcono(std::span<const std::uint8_t> datos);

// The one image of a .ico file that best fits a square of side `lado`: of
// those exactly that wide, the one with most colours; failing that, the
// smallest wider one, and failing that, the widest. Throws as
// DecodificarIcono.
QImage ImagenDeIcono(std::span<const std::uint8_t> datos, int lado);

// One image for each width in a .ico file, the one ImagenDeIcono picks for
// it, in the order the widths first appear. Throws as DecodificarIcono.
std::vector<QImage> ImagenesDeIcono(std::span<const std::uint8_t> datos);
