#!/usr/bin/env python3
"""Checks that the sources of src/ keep two rules the reviews asked for:

- their includes form no circle: a unit (a header and its .cpp, taken
  together) never reaches itself through the units it includes;
- no source file is longer than 450 lines, but the windows' definition
  tables (src/*Definicion.cpp), which are one line per property.

Prints every circle and every long file, and ends with code 1 if there is
one. Reads only the files; a run takes a few hundredths of a second.

    python3 scripts/comprobar-inclusiones.py [SRC_DIR]
"""
import os
import re
import sys

LINEAS_MAXIMAS = 450
INCLUSION = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def fuentes(raiz):
    for carpeta, _, nombres in os.walk(raiz):
        for nombre in nombres:
            if nombre.endswith(('.h', '.cpp')):
                yield os.path.normpath(os.path.join(carpeta, nombre))


def resolver(desde, incluido, archivos, por_nombre):
    """The file an include names: beside the includer first, then any file
    of src/ whose path ends with it, as the build's include folders find
    it. None for a generated header or one outside src/."""
    junto = os.path.normpath(os.path.join(os.path.dirname(desde), incluido))
    if junto in archivos:
        return junto
    for candidato in por_nombre.get(os.path.basename(incluido), ()):
        if candidato.endswith(os.sep + incluido):
            return candidato
    return None


def unidad(ruta):
    return os.path.splitext(ruta)[0]


def circulos(grafo):
    """The strongly connected parts of more than one unit (Tarjan), each
    sorted, without recursion."""
    indice, bajo, en_pila, pila, hallados = {}, {}, set(), [], []
    contador = 0
    for inicio in sorted(grafo):
        if inicio in indice:
            continue
        trabajo = [(inicio, iter(sorted(grafo.get(inicio, ()))))]
        indice[inicio] = bajo[inicio] = contador
        contador += 1
        pila.append(inicio)
        en_pila.add(inicio)
        while trabajo:
            v, sucesores = trabajo[-1]
            avanzado = False
            for w in sucesores:
                if w not in indice:
                    indice[w] = bajo[w] = contador
                    contador += 1
                    pila.append(w)
                    en_pila.add(w)
                    trabajo.append((w, iter(sorted(grafo.get(w, ())))))
                    avanzado = True
                    break
                if w in en_pila:
                    bajo[v] = min(bajo[v], indice[w])
            if avanzado:
                continue
            trabajo.pop()
            if trabajo:
                padre = trabajo[-1][0]
                bajo[padre] = min(bajo[padre], bajo[v])
            if bajo[v] == indice[v]:
                parte = []
                while True:
                    w = pila.pop()
                    en_pila.discard(w)
                    parte.append(w)
                    if w == v:
                        break
                if len(parte) > 1:
                    hallados.append(sorted(parte))
    return hallados


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else 'src'
    archivos = set(fuentes(raiz))
    por_nombre = {}
    for ruta in archivos:
        por_nombre.setdefault(os.path.basename(ruta), []).append(ruta)

    fallos = 0
    grafo = {}
    for ruta in sorted(archivos):
        with open(ruta, encoding='utf-8', errors='replace') as f:
            texto = f.read()
        lineas = texto.count('\n')
        if lineas > LINEAS_MAXIMAS and not ruta.endswith('Definicion.cpp'):
            print(f'{ruta}: {lineas} lines, more than {LINEAS_MAXIMAS}')
            fallos += 1
        for incluido in INCLUSION.findall(texto):
            destino = resolver(ruta, incluido, archivos, por_nombre)
            if destino and unidad(destino) != unidad(ruta):
                grafo.setdefault(unidad(ruta), set()).add(unidad(destino))

    for parte in circulos(grafo):
        print('include circle among: ' + ', '.join(parte))
        fallos += 1
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
