#include "Graficos.h"

#include "Excepciones.h"
#include "Imagenes.h"
#include "Recursos.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>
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

// The face registered from a file that has strikes and no outlines.
struct CaraDeMapa {
    QString familia;
    QString ruta;
    std::vector<QRawFont> trazos;  // by pixel size, smallest first
    std::vector<double> anchos;    // each strike's width of every printable character
};

// Never destroyed at exit: its raw fonts hold Qt's font engines, which must
// go while Qt stands (LiberarFuentes), never among the static destructors.
CaraDeMapa& Cara() {
    static auto* const cara = new CaraDeMapa;
    return *cara;
}

// The strikes of the face: a raw font asked for a size the face was not
// drawn at takes the nearest strike, whose cell is then another height.
const CaraDeMapa& Trazos() {
    CaraDeMapa& cara = Cara();
    if (cara.trazos.empty() && !cara.ruta.isEmpty()) {
        QString muestra;
        for (char16_t c = 0x21; c < 0x7F; ++c) muestra += QChar(c);
        for (int px = 6; px <= 48; ++px) {
            QRawFont f(cara.ruta, px, QFont::PreferNoHinting);
            if (!f.isValid() || qRound(f.ascent() + f.descent()) != px) continue;
            double ancho = 0;
            for (const QPointF& a : f.advancesForGlyphIndexes(f.glyphIndexesForString(muestra))) ancho += a.x();
            cara.trazos.push_back(f);
            cara.anchos.push_back(ancho);
        }
    }
    return cara;
}

bool EsDeMapa(const QFont& fuente) {
    const CaraDeMapa& cara = Cara();
    return !cara.familia.isEmpty() && QFontInfo(fuente).family() == cara.familia && !Trazos().trazos.empty();
}

}  // namespace

std::optional<TrazoDeMapa> TrazoPara(const QFont& fuente, double ratio) {
    if (!EsDeMapa(fuente)) return std::nullopt;
    const bool negrita = fuente.weight() > QFont::Medium;
    const bool cursiva = fuente.italic();
    const CaraDeMapa& cara = Trazos();
    // The strike Qt draws at 100 %; what each strike is drawn for is its
    // widths over that one's.
    const int pxBase = QFontInfo(fuente).pixelSize();
    std::size_t base = 0;
    while (base < cara.trazos.size() && qRound(cara.trazos[base].pixelSize()) != pxBase) ++base;
    if (base == cara.trazos.size()) return std::nullopt;

    const auto trazo = [&](std::size_t i, double aumento, bool entero) {
        return TrazoDeMapa{cara.trazos[i], aumento, entero, cara.trazos[base], ratio, negrita, cursiva};
    };
    TrazoDeMapa t = trazo(base, ratio, false);
    for (std::size_t i = 0; i < cara.trazos.size(); ++i) {
        const double aumento = ratio / (cara.anchos[i] / cara.anchos[base]);
        if (std::abs(aumento - 1) < 0.02) {
            // A strike drawn for this ratio.
            if (i == base && !negrita && !cursiva) return std::nullopt;  // Qt draws it as it is
            return trazo(i, 1, true);
        }
        if (aumento > 1 && std::abs(aumento - std::round(aumento)) < 0.02) t = trazo(i, std::round(aumento), true);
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
                Cara() = {familias.front(), archivo, {}, {}};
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

void LiberarFuentes() { Cara() = {}; }

QImage TJPEGImage::Cargar(const char* recurso) {
    auto datos = Recurso(recurso);
    if (datos.empty()) throw Exception(std::string("Missing picture ") + recurso);
    return DecodificarJpeg(datos);
}

QImage TPngImage::Cargar(const char* recurso) {
    auto datos = Recurso(recurso);
    QImage imagen;
    if (datos.empty() || !imagen.loadFromData(datos.data(), static_cast<int>(datos.size()), "PNG"))
        throw Exception(std::string("Missing picture ") + recurso);
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

QImage TIcon::Cargar(const char* recurso, int tamano) {
    auto datos = Recurso(recurso);
    if (datos.empty()) throw Exception(std::string("Missing icon ") + recurso);
    return ImagenDeIcono(datos, tamano);
}

QIcon TIcon::CargarTodas(const char* recurso) {
    auto datos = Recurso(recurso);
    if (datos.empty()) throw Exception(std::string("Missing icon ") + recurso);
    // One image per size, the one with the most colours.
    QIcon icono;
    for (const QImage& imagen : DecodificarIcono(datos)) {
        const int lado = imagen.width();
        if (icono.availableSizes().contains(QSize(lado, lado))) continue;
        icono.addPixmap(QPixmap::fromImage(ImagenDeIcono(datos, lado)));
    }
    return icono;
}
