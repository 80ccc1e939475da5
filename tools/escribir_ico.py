#!/usr/bin/env python3
"""Writes a Windows .ico file from drawings made with ImageMagick.

Usage: escribir_ico.py salida.ico dibujo.png:BITS [dibujo.png:BITS ...]

BITS is 4 (the standard 16-colour Windows palette) or 1 (black and white).
Each drawing becomes one image of the icon, in the order given, stored the
classic way: a BITMAPINFOHEADER with doubled height, the palette, the colour
(XOR) bitmap and the 1-bit transparency (AND) mask, both bottom-up with rows
padded to 32 bits. ImageMagick's own ICO writer does not reliably keep a
4-bit palette, hence this small writer.

Pixels with alpha below one half are transparent; the others are mapped to
the nearest palette colour (the drawings use palette colours already, so the
mapping is exact for them).
"""

import struct
import subprocess
import sys

# The 16-colour Windows palette, in its usual index order.
PALETA_16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
PALETA_2 = [(0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF)]

# In the black-and-white image, colours at least this bright become white:
# silver, aqua, yellow and white stay light; grey, olive, red and blue go dark.
UMBRAL_BLANCO = 160


def leer_rgba(ruta):
    """Width, height and RGBA bytes of a picture, read through ImageMagick."""
    pam = subprocess.run(
        ["convert", ruta, "-alpha", "on", "-depth", "8", "pam:-"],
        check=True, stdout=subprocess.PIPE).stdout
    fin = pam.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    cabecera = dict(
        linea.split(b" ", 1) for linea in pam[:fin].split(b"\n")[1:-2])
    ancho, alto = int(cabecera[b"WIDTH"]), int(cabecera[b"HEIGHT"])
    if int(cabecera[b"DEPTH"]) != 4:
        sys.exit(f"{ruta}: se esperaba RGBA")
    datos = pam[fin:]
    if len(datos) != ancho * alto * 4:
        sys.exit(f"{ruta}: datos incompletos")
    return ancho, alto, datos


def indice_cercano(color, paleta):
    return min(range(len(paleta)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(color, paleta[i])))


def indice_bn(color):
    r, g, b = color
    return 1 if 0.299 * r + 0.587 * g + 0.114 * b >= UMBRAL_BLANCO else 0


def empaquetar_fila(valores, bits):
    """Packs one row of pixel values, most significant bits first, padded to
    a multiple of 4 bytes."""
    salida = bytearray()
    por_byte = 8 // bits
    for inicio in range(0, len(valores), por_byte):
        byte = 0
        grupo = valores[inicio:inicio + por_byte]
        for posicion, valor in enumerate(grupo):
            byte |= valor << (8 - bits * (posicion + 1))
        salida.append(byte)
    while len(salida) % 4:
        salida.append(0)
    return bytes(salida)


def imagen_dib(ruta, bits):
    ancho, alto, rgba = leer_rgba(ruta)
    if not (1 <= ancho <= 256 and 1 <= alto <= 256):
        sys.exit(f"{ruta}: tamaño {ancho}x{alto} fuera de lo que admite un icono")
    paleta = PALETA_16 if bits == 4 else PALETA_2
    filas_color, filas_mascara = [], []
    for y in range(alto):
        colores, mascara = [], []
        for x in range(ancho):
            r, g, b, a = rgba[(y * ancho + x) * 4:(y * ancho + x) * 4 + 4]
            if a < 128:
                # Transparent: AND bit set, colour index 0 so that nothing is
                # XOR-ed onto the background.
                colores.append(0)
                mascara.append(1)
            else:
                colores.append(indice_cercano((r, g, b), paleta) if bits == 4
                               else indice_bn((r, g, b)))
                mascara.append(0)
        filas_color.append(empaquetar_fila(colores, bits))
        filas_mascara.append(empaquetar_fila(mascara, 1))
    # Bitmaps are stored bottom-up.
    mapa_color = b"".join(reversed(filas_color))
    mapa_mascara = b"".join(reversed(filas_mascara))
    cabecera = struct.pack(
        "<IiiHHIIiiII", 40, ancho, alto * 2, 1, bits, 0,
        len(mapa_color) + len(mapa_mascara), 0, 0, 0, 0)
    tabla = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in paleta)
    return ancho, alto, len(paleta), bits, cabecera + tabla + mapa_color + mapa_mascara


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    imagenes = []
    for argumento in argv[2:]:
        ruta, _, bits = argumento.rpartition(":")
        if bits not in ("1", "4"):
            sys.exit(f"{argumento}: BITS debe ser 1 o 4")
        imagenes.append(imagen_dib(ruta, int(bits)))

    directorio = struct.pack("<HHH", 0, 1, len(imagenes))
    posicion = 6 + 16 * len(imagenes)
    cuerpo = b""
    for ancho, alto, colores, bits, dib in imagenes:
        directorio += struct.pack(
            "<BBBBHHII", ancho % 256, alto % 256, colores % 256, 0, 1, bits,
            len(dib), posicion)
        posicion += len(dib)
        cuerpo += dib
    with open(argv[1], "wb") as salida:
        salida.write(directorio + cuerpo)


if __name__ == "__main__":
    main(sys.argv)
