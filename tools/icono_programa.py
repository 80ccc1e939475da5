#!/usr/bin/env python3
"""Writes the ImageMagick drawing (MVG) of the program icon at a large size.

Usage: icono_programa.py LADO > dibujo.mvg

The drawing is the 32 px icon of tools/hacer_imagenes.sh (a computer beside
a software box, in the 16 Windows colours), redrawn for sizes of 48 px and
more with smooth slanted edges. Its shapes are given on the 32 px grid in
pixel-edge coordinates; at the target size every corner is moved to the
nearest pixel edge, so that the horizontal and vertical edges stay crisp,
and the outlines have a whole number of pixels that grows with the size.
ImageMagick puts pixel centres at whole coordinates, so an edge at pixel
boundary k is drawn at k - 0.5.
"""

import sys

NEGRO, GRANATE, OLIVA, AZUL_MARINO = "#000000", "#800000", "#808000", "#000080"
PLATA, GRIS, ROJO, AMARILLO = "#C0C0C0", "#808080", "#FF0000", "#FFFF00"
AZUL, AGUAMARINA, BLANCO = "#0000FF", "#00FFFF", "#FFFFFF"


def rectangulo(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# (shape, fill, outlined), drawn in this order. The keyboard and the box
# faces are convex polygons listed clockwise on screen.
FORMAS = [
    (rectangulo(1, 4, 20, 19), PLATA, True),                 # monitor
    (rectangulo(3, 6, 18, 16), AZUL_MARINO, True),           # screen
    (rectangulo(5, 8, 10, 9), AGUAMARINA, False),            # lines of text
    (rectangulo(5, 10, 14, 11), AGUAMARINA, False),
    (rectangulo(5, 12, 12, 13), AGUAMARINA, False),
    (rectangulo(7, 19, 14, 21), GRIS, True),                 # stand
    ([(3, 22), (18, 22), (21, 28), (0, 28)], PLATA, True),   # keyboard
    ([(20, 10), (24, 6), (32, 6), (28, 10)], BLANCO, True),  # box: top
    ([(28, 10), (32, 6), (32, 26), (28, 30)], OLIVA, True),  # side
    (rectangulo(20, 10, 28, 30), AMARILLO, True),            # front
    (rectangulo(21, 14, 27, 19), ROJO, False),               # front: label
    (rectangulo(21, 24, 27, 26), AZUL, False),               # front: stripe
]

# Rows of keys: stripes across the keyboard, between its slanted sides.
FILAS_TECLAS = [(24, 25), (26, 27)]


def ajustar(v, escala):
    return round(v * escala)


def interseccion(p1, p2, q1, q2):
    """The point where line p1-p2 meets line q1-q2."""
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = p1, p2, q1, q2
    d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    a = x1 * y2 - y1 * x2
    b = x3 * y4 - y3 * x4
    return ((a * (x3 - x4) - (x1 - x2) * b) / d,
            (a * (y3 - y4) - (y1 - y2) * b) / d)


def encoger(puntos, margen):
    """The convex polygon moved inwards by `margen` on every side (clockwise
    on screen, y pointing down)."""
    n = len(puntos)
    lados = []
    for i in range(n):
        (x1, y1), (x2, y2) = puntos[i], puntos[(i + 1) % n]
        largo = ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
        # Inward normal of a clockwise polygon with y down.
        nx, ny = -(y2 - y1) / largo, (x2 - x1) / largo
        lados.append(((x1 + nx * margen, y1 + ny * margen),
                      (x2 + nx * margen, y2 + ny * margen)))
    return [interseccion(*lados[i - 1], *lados[i]) for i in range(n)]


def mvg_poligono(puntos, relleno):
    coordenadas = " ".join(f"{x - 0.5:g},{y - 0.5:g}" for x, y in puntos)
    return f"fill {relleno}\npolygon {coordenadas}\n"


def dibujo(lado):
    escala = lado / 32
    # 1 px up to 64 px, then about one 64th of the side.
    borde = max(1, round(lado / 64))
    salida = "stroke none\n"
    for forma, relleno, contorno in FORMAS:
        puntos = [(ajustar(x, escala), ajustar(y, escala)) for x, y in forma]
        if contorno:
            salida += mvg_poligono(puntos, NEGRO)
            puntos = encoger(puntos, borde)
        salida += mvg_poligono(puntos, relleno)
    teclado = [(ajustar(x, escala), ajustar(y, escala)) for x, y in FORMAS[6][0]]
    for arriba, abajo in FILAS_TECLAS:
        y0, y1 = ajustar(arriba, escala), ajustar(abajo, escala)
        if y1 - y0 < 1:
            continue
        izquierda = interseccion(teclado[3], teclado[0], (0, y0), (1, y0))[0]
        derecha = interseccion(teclado[1], teclado[2], (0, y0), (1, y0))[0]
        x0, x1 = izquierda + 2 * borde, derecha - 2 * borde
        salida += mvg_poligono(
            [(x0, y0), (x1, y0), (x1 + (y1 - y0) / 2, y1), (x0 - (y1 - y0) / 2, y1)], GRIS)
    return salida


def main(argv):
    if len(argv) != 2 or not argv[1].isdigit() or int(argv[1]) < 48:
        sys.exit(__doc__)
    sys.stdout.write(dibujo(int(argv[1])))


if __name__ == "__main__":
    main(sys.argv)
