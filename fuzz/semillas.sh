#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets, one folder per target:
#
#   bash fuzz/semillas.sh FOLDER
#
# FOLDER/leer_numero  texts of the entry fields, among them the edges of the
#                     reading rules
# FOLDER/escribir     doubles with a layout, precision, digits and separators
# FOLDER/jpeg         the program's JPEG pictures, and progressive and
#                     grey-scale versions when ImageMagick is installed
# FOLDER/icono        the program's icons and one with a PNG image
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RECURSOS=$RAIZ/src/recursos
destino=$1
mkdir -p "$destino"/{leer_numero,escribir,jpeg,icono}

# --- Number texts ------------------------------------------------------------
textos=(
    "12" "  2.50  " $'\t7' $'\xa07' "2,5" ".5" "5." "1e3" "2.5E-3" "5e" "5e+"
    "12 Ohms" "0,5 Ohms" "1.2.3" "" "abc" "-3" "+ 5" "0x1A" "+INF" "-INFINITY"
    "INF" "+inf" "+NAN" "1e309" "1e5000" "1e-400" "1.8e308"
    "1.7976931348623158e308" "1.797693134862315908e308" "8.98846567431157953865e307"
    "4.940656458412465442e-324" "4.940656458412465441e-324" "2.2250738585072011e-308"
    "2.2250738585072012e-308" "0.99999999999999999" "12345678901234567890123"
    "9007199254740993" "1.189731495357231766e4932" "-0000.0000e99999"
    "1e000000000000000000000000000005" "0.000000000000000000001234567890123456789"
)
i=0
for t in "${textos[@]}"; do
    printf '%s' "$t" >"$destino/leer_numero/$i"
    i=$((i + 1))
done

# --- Doubles to write ----------------------------------------------------------
# 8 bytes of the double, little-endian, then the layout (0 ffGeneral,
# 1 ffExponent, 2 ffFixed, 3 ffNumber), the precision, the digits, the
# decimal and the thousands separator.
dobles=(
    '\x00\x00\x00\x00\x00\x00\x82\x40\x00\x0f\x00\x2e\x2c'  # 576, as TextoNumero
    '\xfc\xa9\xf1\xd2\x4d\x62\x50\x3f\x03\x06\x02\x2c\x2e'  # 0.001, the bound of the result
    '\x66\x66\x66\x66\x66\x66\x05\x40\x03\x06\x02\x2c\x2e'  # 2.675
    '\xf6\x28\x5c\x8f\x42\x4a\x93\x40\x03\x06\x02\x2e\x2c'  # 1234.565
    '\x00\x00\x00\x00\x7f\x84\x2e\x41\x03\x06\x02\x2c\x2e'  # 999999.5
    '\xff\xff\xff\xff\xff\xff\xef\x7f\x00\x12\x00\x2e\x2c'  # the largest double, 18 digits
    '\x01\x00\x00\x00\x00\x00\x00\x00\x01\x03\x02\x2c\x2e'  # the smallest subnormal
    '\xe8\x07\x00\x00\x00\x00\x00\x00\x00\x0f\x00\x2e\x2c'  # 1e-320
    '\x27\xb3\x3a\xef\xe5\x17\xb3\x5f\x00\x12\x00\x2e\x2c'  # 18 digits that round to 10^18
    '\x00\x00\x00\x00\x00\x00\xf0\x7f\x03\x06\x02\x2e\x2c'  # infinity
    '\x00\x00\x00\x00\x00\x00\xf8\x7f\x01\x03\x02\x2e\x2c'  # NaN
    '\xfc\xa9\xf1\xd2\x4d\x62\x40\xbf\x01\x03\x02\x2c\x2e'  # -0.0005
    '\x00\x00\x00\x00\x00\x00\x00\x00\x03\x28\x12\xa0\x2e'  # zero, precision 40, 18 decimals
)
i=0
for d in "${dobles[@]}"; do
    printf '%b' "$d" >"$destino/escribir/$i"
    i=$((i + 1))
done

# --- Pictures ------------------------------------------------------------------
cp "$RECURSOS"/*.jpg "$destino/jpeg/"
if command -v convert >/dev/null 2>&1; then
    convert "$RECURSOS/logo.jpg" -interlace JPEG "$destino/jpeg/progresivo.jpg"
    convert "$RECURSOS/formula1.jpg" -colorspace Gray "$destino/jpeg/gris.jpg"
fi

cp "$RECURSOS"/*.ico "$destino/icono/"

# A 32-bit little-endian number as printf escapes.
le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
# One 256 x 256 PNG image behind a directory of one entry.
png=$RAIZ/data/iconos/programa-256.png
tamano=$(stat -c %s "$png")
{
    printf '%b' '\x00\x00\x01\x00\x01\x00' '\x00\x00\x00\x00\x01\x00\x20\x00' "$(le32 "$tamano")" "$(le32 22)"
    cat "$png"
} >"$destino/icono/png.ico"
