#include "Graficos.h"

#include "Excepciones.h"
#include "Imagenes.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

bool EsColorDelSistema(TColor color) { return (color & 0x80000000U) != 0; }

namespace {

QColor ColorDeLaPaleta(TColor color) {
    const QPalette paleta = QApplication::palette();
    switch (color) {
    case clBtnFace: return paleta.color(QPalette::Window);
    case clWindow: return paleta.color(QPalette::Base);
    case clWindowText: return paleta.color(QPalette::WindowText);
    case clInfoBk: return paleta.color(QPalette::ToolTipBase);
    // Linux desktops have no single desktop colour to ask for; this is the
    // classic one.
    case clBackground: return QColor(58, 110, 165);
    default:
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    }
}

double Lineal(double canal) { return canal <= 0.04045 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4); }

// The colour of that hue and saturation at an HSL lightness, in whole
// 8-bit channels as it is drawn.
QColor ConLuminosidad(const QColor& color, double luminosidad) {
    const float tono = color.hslHueF();
    const QColor c =
        QColor::fromHslF(tono < 0 ? 0 : tono, tono < 0 ? 0 : color.hslSaturationF(), static_cast<float>(luminosidad));
    return QColor(c.red(), c.green(), c.blue());
}

// The HSL lightness between `desde` and `hasta` closest to `desde` at which
// `cumple` holds, given that it holds at `hasta` and its truth changes once.
template <class Condicion>
QColor BuscarLuminosidad(const QColor& color, double desde, double hasta, Condicion cumple) {
    if (cumple(ConLuminosidad(color, desde))) return ConLuminosidad(color, desde);
    for (int i = 0; i < 24; ++i) {
        const double medio = (desde + hasta) / 2;
        (cumple(ConLuminosidad(color, medio)) ? hasta : desde) = medio;
    }
    return ConLuminosidad(color, hasta);
}

const double kLuminanciaGrisMedio = Luminancia(QColor(128, 128, 128));

}  // namespace

double Luminancia(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * Lineal(c.redF()) + 0.7152 * Lineal(c.greenF()) + 0.0722 * Lineal(c.blueF());
}

double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool EsPaletaOscura() {
    return Luminancia(ColorDeLaPaleta(clBtnFace)) < kLuminanciaGrisMedio ||
           Luminancia(ColorDeLaPaleta(clWindow)) < kLuminanciaGrisMedio;
}

QColor ResolverColor(TColor color) {
    const QColor c = ColorDeLaPaleta(color);
    if (color != clBackground || !EsPaletaOscura()) return c;
    // The header sinks to the darkness of the window, in its own blue.
    const double tope = std::min(Luminancia(ColorDeLaPaleta(clBtnFace)), Luminancia(ColorDeLaPaleta(clWindow)));
    if (Luminancia(c) <= tope) return c;
    return BuscarLuminosidad(c, c.lightnessF(), 0, [&](const QColor& x) { return Luminancia(x) <= tope; });
}

QColor ResolverColorDeTexto(TColor texto, TColor fondo) {
    QColor c = ResolverColor(texto);
    if (texto == clWindowText || !EsPaletaOscura()) return c;
    // A background's colour lights up a text in the dark by its mirror image.
    if (EsColorDelSistema(texto) && c.lightnessF() < 0.5) c = ConLuminosidad(c, 1 - c.lightnessF());
    const QColor bajo = ResolverColor(fondo);
    if (Contraste(c, bajo) >= ContrasteMinimo) return c;
    return BuscarLuminosidad(c, c.lightnessF(), 1,
                             [&](const QColor& x) { return Contraste(x, bajo) >= ContrasteMinimo; });
}

QFont FuenteQt(const TFontDef& fuente) {
    QFont f(QString::fromLatin1(fuente.Name));
    f.setPixelSize(fuente.Height < 0 ? -fuente.Height : fuente.Height);
    f.setBold((fuente.Style & fsBold) != 0);
    f.setItalic((fuente.Style & fsItalic) != 0);
    f.setUnderline((fuente.Style & fsUnderline) != 0);
    f.setStrikeOut((fuente.Style & fsStrikeOut) != 0);
    // The bitmap-era font's strikes are drawn without smoothing; bold and
    // italic are made from them (TrazoPara), so no other face stands in.
    if (f.family() == QLatin1String("MS Sans Serif")) f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

namespace {

// A strike of the bitmap face and its width of every printable character,
// which tells what ratio it was drawn for.
struct Trazo {
    int px = 0;
    QRawFont fuente;
    double ancho = 0;
};

// The face registered from a file that has strikes and no outlines. At
// 100 % Qt draws it by itself; a strike of another size is loaded the first
// time a ratio asks for it, as a copy of the engine Qt already has at that
// size (one face, no font matching), and kept for the next paint and any
// other window.
struct CaraDeMapa {
    QString familia;
    std::vector<int> tamanos;  // every strike's size in pixels, from the face's own table
    bool tamanosLeidos = false;
    std::vector<std::unique_ptr<Trazo>> trazos;  // those in use so far
    int cargados = 0;                            // strikes loaded beyond the ones Qt had
};

// Never destroyed at exit: its raw fonts hold Qt's font engines, which must
// go while Qt stands (LiberarTrazos), never among the static destructors,
// which exit() runs when Qt ends the program after losing the display.
CaraDeMapa& Cara() {
    static auto* const cara = new CaraDeMapa;
    return *cara;
}

double AnchoDeMuestra(const QRawFont& f) {
    QString muestra;
    for (char16_t c = 0x21; c < 0x7F; ++c) muestra += QChar(c);
    double ancho = 0;
    for (const QPointF& a : f.advancesForGlyphIndexes(f.glyphIndexesForString(muestra))) ancho += a.x();
    return ancho;
}

// The pixel sizes of the strikes, from the face's bitmap location table
// (EBLC): a header of 8 bytes, then 48 bytes per strike, whose 45th is its
// size in pixels.
std::vector<int> TamanosDeTrazos(const QRawFont& f) {
    const QByteArray t = f.fontTable("EBLC");
    std::vector<int> tamanos;
    if (t.size() < 8) return tamanos;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(t[i]); };
    const qsizetype n = (byte(4) << 24) | (byte(5) << 16) | (byte(6) << 8) | byte(7);
    for (qsizetype i = 0; i < n && 8 + 48 * (i + 1) <= t.size(); ++i) tamanos.push_back(byte(8 + 48 * i + 44));
    std::sort(tamanos.begin(), tamanos.end());
    return tamanos;
}

const Trazo* Guardar(CaraDeMapa& cara, Trazo t) {
    cara.trazos.push_back(std::make_unique<Trazo>(std::move(t)));
    return cara.trazos.back().get();
}

const Trazo* Buscar(const CaraDeMapa& cara, int px) {
    for (const auto& t : cara.trazos)
        if (t->px == px) return t.get();
    return nullptr;
}

// The strike Qt draws the font with at 100 %: its own engine, taken as it is.
const Trazo* TrazoBase(const QFont& fuente) {
    CaraDeMapa& cara = Cara();
    QFont regular(fuente);
    regular.setBold(false);
    regular.setItalic(false);
    regular.setUnderline(false);
    regular.setStrikeOut(false);
    QRawFont f = QRawFont::fromFont(regular);
    if (!f.isValid()) return nullptr;
    const int px = qRound(f.ascent() + f.descent());
    if (const Trazo* t = Buscar(cara, px)) return t;
    if (!cara.tamanosLeidos) {
        cara.tamanos = TamanosDeTrazos(f);
        cara.tamanosLeidos = true;
    }
    const double ancho = AnchoDeMuestra(f);
    return Guardar(cara, {px, std::move(f), ancho});
}

// Another strike of the face, from the base's engine at that size; a size
// the face was not drawn at gives a cell of another height, and no strike.
const Trazo* CargarTrazo(const Trazo& base, int px) {
    CaraDeMapa& cara = Cara();
    if (const Trazo* t = Buscar(cara, px)) return t;
    QRawFont f = base.fuente;
    f.setPixelSize(px);
    ++cara.cargados;
    if (!f.isValid() || qRound(f.ascent() + f.descent()) != px) return nullptr;
    const double ancho = AnchoDeMuestra(f);
    return Guardar(cara, {px, std::move(f), ancho});
}

// The font names the bitmap face: a comparison of names, nothing loaded.
bool EsDeMapa(const QFont& fuente) {
    const CaraDeMapa& cara = Cara();
    return !cara.familia.isEmpty() && fuente.family() == cara.familia;
}

}  // namespace

int TrazosCargados() { return Cara().cargados; }

void LiberarTrazos() {
    CaraDeMapa& cara = Cara();
    cara.trazos.clear();
    cara.tamanos.clear();
    cara.tamanosLeidos = false;
}

std::optional<TrazoDeMapa> TrazoPara(const QFont& fuente, double ratio) {
    if (!EsDeMapa(fuente)) return std::nullopt;
    const bool negrita = fuente.weight() > QFont::Medium;
    const bool cursiva = fuente.italic();
    constexpr double kTolerancia = 0.02;
    // At 100 % Qt draws the regular strike as it is.
    if (std::abs(ratio - 1) < kTolerancia && !negrita && !cursiva) return std::nullopt;
    const Trazo* base = TrazoBase(fuente);
    if (!base) return std::nullopt;

    // What each strike is drawn for is its widths over the base's. Only the
    // strikes near the ratio, or near a whole fraction of it, are looked at:
    // the sizes go roughly with the widths.
    std::vector<const Trazo*> candidatos{base};
    for (int px : Cara().tamanos) {
        if (px == base->px) continue;
        for (int factor = 1; factor <= static_cast<int>(std::ceil(ratio)); ++factor)
            if (std::abs(px * factor / (base->px * ratio) - 1) < 0.1) {
                if (const Trazo* t = CargarTrazo(*base, px)) candidatos.push_back(t);
                break;
            }
    }
    std::sort(candidatos.begin(), candidatos.end(), [](const Trazo* a, const Trazo* b) { return a->px < b->px; });

    const auto trazo = [&](const Trazo& t, double aumento, bool entero) {
        return TrazoDeMapa{t.fuente, aumento, entero, base->fuente, ratio, negrita, cursiva};
    };
    TrazoDeMapa t = trazo(*base, ratio, false);
    for (const Trazo* c : candidatos) {
        const double aumento = ratio / (c->ancho / base->ancho);
        if (std::abs(aumento - 1) < kTolerancia) return trazo(*c, 1, true);  // a strike drawn for this ratio
        if (aumento > 1 && std::abs(aumento - std::round(aumento)) < kTolerancia)
            t = trazo(*c, std::round(aumento), true);
    }
    return t;
}

int AnchoTexto(const QFont& fuente, const QString& texto) {
    const QFontMetrics m(fuente);
    int ancho = m.horizontalAdvance(texto);
    if (!EsDeMapa(fuente)) return ancho;
    // The second copy of an emboldened strike adds a pixel to each
    // character; a slanted strike leans out past its last one.
    if (fuente.weight() > QFont::Medium) ancho += static_cast<int>(texto.size());
    if (fuente.italic()) ancho += InclinacionDeFila(m.ascent(), 0);
    return ancho;
}

void RegistrarFuentes() {
    // Debian's fonts-wine keeps its faces outside fontconfig's folders.
    static const char* const kSansSerif[] = {
        "/usr/share/wine/fonts/ms_sans_serif.ttf",
        "/usr/share/fonts/truetype/wine/ms_sans_serif.ttf",
    };
    bool cargada = false;
    for (const char* ruta : kSansSerif) {
        const QString archivo = QString::fromLatin1(ruta);
        const int id = QFile::exists(archivo) ? QFontDatabase::addApplicationFont(archivo) : -1;
        if (id >= 0) {
            const QStringList familias = QFontDatabase::applicationFontFamilies(id);
            if (!familias.isEmpty() && !QFontDatabase::isSmoothlyScalable(familias.front()))
                Cara().familia = familias.front();
            cargada = true;
            break;
        }
    }
    if (!cargada)
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
}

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
        if (!imagen.loadFromData(datos.data(), static_cast<int>(datos.size()), "PNG"))
            throw Exception("not a PNG file");
        return imagen.convertToFormat(QImage::Format_ARGB32);
    });
}

QImage CargarImagenDoble(const recursos::Incrustado& recurso) {
    return recurso.doble ? CargarImagen(*recurso.doble) : QImage();
}

QIcon CargarIcono(const recursos::Incrustado& recurso) {
    if (recurso.formato != recursos::Formato::Icono) return QIcon(QPixmap::fromImage(CargarImagen(recurso)));
    return Leyendo(recurso, [](std::span<const std::uint8_t> datos) {
        // One image per size, the one with the most colours.
        QIcon icono;
        for (const QImage& imagen : DecodificarIcono(datos)) {
            const int lado = imagen.width();
            if (icono.availableSizes().contains(QSize(lado, lado))) continue;
            icono.addPixmap(QPixmap::fromImage(ImagenDeIcono(datos, lado)));
        }
        return icono;
    });
}
