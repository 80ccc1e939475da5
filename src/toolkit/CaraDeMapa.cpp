#include "CaraDeMapa.h"

#include "Colocacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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
    // The sizes whose strike did not load: the face does not change while
    // the program runs, so they are not tried again, even once the strikes
    // have been let go.
    std::vector<int> fallidos;
    bool liberacionPedida = false;  // to Qt, since the first strike was kept
};

// Never destroyed at exit: its raw fonts hold Qt's font engines, which must
// go while Qt stands (LiberarTrazos), never among the static destructors,
// which exit() runs when Qt ends the program after losing the display.
CaraDeMapa& Cara() {
    static auto* const cara = new CaraDeMapa;
    return *cara;
}

// Qt runs its post routines first thing as its application object goes,
// while its font database still stands; a later application object that
// loads strikes again asks again.
void LiberarAlAcabarQt() {
    Cara().liberacionPedida = false;
    LiberarTrazos();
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

// Keeps a strike for every later paint and window, until Qt ends.
const Trazo* Guardar(CaraDeMapa& cara, int px, const QRawFont& fuente) {
    if (!cara.liberacionPedida) {
        qAddPostRoutine(&LiberarAlAcabarQt);
        cara.liberacionPedida = true;
    }
    cara.trazos.push_back(std::make_unique<Trazo>(Trazo{px, fuente, AnchoDeMuestra(fuente)}));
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
    return Guardar(cara, px, f);
}

// Another strike of the face, from the base's engine at that size. A size
// the face lists but does not load (an engine that fails, a cell of
// another height) gives no strike: it is said once, and not tried again on
// the next paint.
const Trazo* CargarTrazo(const Trazo& base, int px) {
    CaraDeMapa& cara = Cara();
    if (const Trazo* t = Buscar(cara, px)) return t;
    if (std::find(cara.fallidos.begin(), cara.fallidos.end(), px) != cara.fallidos.end()) return nullptr;
    QRawFont f = base.fuente;
    f.setPixelSize(px);
    if (!f.isValid() || qRound(f.ascent() + f.descent()) != px) {
        cara.fallidos.push_back(px);
        qWarning("The bitmap face %s lists a %d px strike that does not load: another strike draws in its place",
                 qPrintable(cara.familia), px);
        return nullptr;
    }
    ++cara.cargados;
    return Guardar(cara, px, f);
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

std::optional<TrazoElegido> TrazoPara(const QFont& fuente, double ratio) {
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
        return TrazoElegido{t.fuente, aumento, entero, base->fuente, ratio, negrita, cursiva};
    };
    TrazoElegido t = trazo(*base, ratio, false);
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

namespace {

bool escondida = false;

// Where Debian's fonts-wine puts the face, outside fontconfig's folders.
QStringList ArchivosDeFontsWine() {
    return {QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"),
            QStringLiteral("/usr/share/fonts/truetype/wine/ms_sans_serif.ttf")};
}

// Any file of the face's family in a folder that fontconfig reads (a face
// installed by hand, in ~/.local/share/fonts or elsewhere). Debian's font
// settings reject fonts without outlines (70-no-bitmaps), so fontconfig
// lists no such face; its caches of those folders still hold every font
// that was scanned, and are read as they are. Each folder's cache is loaded
// and copied: only looked at when fonts-wine's files are not there, so that
// a start with the face installed pays nothing for it.
QStringList ArchivosEnFontconfig() {
    QStringList archivos;
    FcStrList* carpetas = FcConfigGetFontDirs(nullptr);
    while (FcChar8* carpeta = carpetas ? FcStrListNext(carpetas) : nullptr) {
        FcCache* cache = FcDirCacheLoad(carpeta, nullptr, nullptr);
        if (!cache) continue;
        FcFontSet* fuentes = FcCacheCopySet(cache);
        for (int i = 0; fuentes && i < fuentes->nfont; ++i) {
            FcChar8* familia = nullptr;
            FcChar8* archivo = nullptr;
            if (FcPatternGetString(fuentes->fonts[i], FC_FAMILY, 0, &familia) == FcResultMatch &&
                FcPatternGetString(fuentes->fonts[i], FC_FILE, 0, &archivo) == FcResultMatch &&
                qstrcmp(reinterpret_cast<const char*>(familia), kFamiliaDeMapa) == 0)
                archivos.append(QFile::decodeName(reinterpret_cast<const char*>(archivo)));
        }
        if (fuentes) FcFontSetDestroy(fuentes);
        FcDirCacheUnload(cache);
    }
    if (carpetas) FcStrListDone(carpetas);
    return archivos;
}

}  // namespace

void EsconderCaraDeMapa() { escondida = true; }

bool HayCaraDeMapa() { return !Cara().familia.isEmpty(); }

namespace {

// Registers the first of the files that holds the face in strikes alone.
bool RegistrarDe(const QStringList& archivos) {
    for (const QString& archivo : archivos) {
        const int id = QFile::exists(archivo) ? QFontDatabase::addApplicationFont(archivo) : -1;
        if (id < 0) continue;
        // A face of that name drawn from outlines is no bitmap face: Qt
        // scales it as any other.
        const QStringList familias = QFontDatabase::applicationFontFamilies(id);
        if (!familias.isEmpty() && !QFontDatabase::isSmoothlyScalable(familias.front())) {
            Cara().familia = familias.front();
            return true;
        }
    }
    return false;
}

}  // namespace

bool RegistrarCaraDeMapa() {
    if (escondida) return false;
    return RegistrarDe(ArchivosDeFontsWine()) || RegistrarDe(ArchivosEnFontconfig());
}

namespace {

using colocacion::Caracter;
using colocacion::Tinta;

// The columns that a character of a strike inks, found by drawing it, once
// per strike and character.
Tinta TintaDe(const QRawFont& f, quint32 glifo) {
    static std::map<std::pair<int, quint32>, Tinta> vistas;
    const std::pair<int, quint32> clave(qRound(f.pixelSize()), glifo);
    if (auto v = vistas.find(clave); v != vistas.end()) return v->second;
    const int px = clave.first;
    QImage imagen(3 * px, 2 * px, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setPen(Qt::black);
        QGlyphRun corrida;
        corrida.setRawFont(f);
        corrida.setGlyphIndexes({glifo});
        corrida.setPositions({QPointF(px, qRound(f.ascent()))});
        p.drawGlyphRun(QPointF(0, 0), corrida);
    }
    Tinta t;
    for (int x = 0; x < imagen.width(); ++x)
        for (int y = 0; y < imagen.height(); ++y)
            if (qAlpha(imagen.pixel(x, y)) >= 128) {
                if (!t.hay) t.izquierda = x - px;
                t.derecha = x - px + 1;
                t.hay = true;
                break;
            }
    vistas.emplace(clave, t);
    return t;
}

// The caption's characters as Colocar takes them, read from the strike and
// from the strike drawn at 100 %. The strikes' advances are whole pixels;
// a bold character is one pixel wider in ink and advance.
std::vector<Caracter> Caracteres(const TrazoElegido& t, const QList<quint32>& glifos,
                                 const QList<quint32>& glifosBase) {
    const qsizetype n = std::min(glifos.size(), glifosBase.size());
    const QList<QPointF> propios = t.Fuente.advancesForGlyphIndexes(glifos);
    const QList<QPointF> avances = t.Base.advancesForGlyphIndexes(glifosBase);
    const int extra = t.Negrita ? 1 : 0;
    const auto tinta = [extra](const QRawFont& f, quint32 glifo) {
        Tinta conNegrita = TintaDe(f, glifo);
        conNegrita.derecha += extra;
        return conNegrita;
    };
    std::vector<Caracter> caracteres;
    caracteres.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        caracteres.push_back({tinta(t.Fuente, glifos[i]), qRound(propios[i].x()) + extra, tinta(t.Base, glifosBase[i]),
                              qRound(avances[i].x()) + extra});
    return caracteres;
}

// How far italic leans the line out on either side of its characters.
struct Margenes {
    int izquierda = 0, derecha = 0;
};

Margenes MargenesDeCursiva(const TrazoElegido& t) {
    if (!t.Cursiva) return {};
    const int ascenso = qRound(t.Fuente.ascent());
    const int alto = qRound(t.Fuente.ascent() + t.Fuente.descent());
    return {-InclinacionDeFila(ascenso, alto - 1), InclinacionDeFila(ascenso, 0)};
}

// The caption at the strike's own size: each character at its origin,
// drawn again one pixel to the right when bold, and the character at
// `subrayado` underlined, with room for italic to lean into on either side.
QImage DibujarLinea(const TrazoElegido& t, const QList<quint32>& glifos, const std::vector<Caracter>& caracteres,
                    const colocacion::Colocacion& c, int subrayado, const QColor& color) {
    const QRawFont& f = t.Fuente;
    const int ascenso = qRound(f.ascent());
    const int alto = qRound(f.ascent() + f.descent());
    const Margenes m = MargenesDeCursiva(t);
    // A character of the strike may reach a little past its advance.
    const int margen = 2 + (t.Negrita ? 1 : 0);
    QImage linea(c.ancho + margen + m.izquierda + m.derecha, alto, QImage::Format_ARGB32_Premultiplied);
    linea.fill(Qt::transparent);
    QList<QPointF> posiciones;
    for (const int x : c.origenes) posiciones.append(QPointF(x, ascenso));
    QGlyphRun corrida;
    corrida.setRawFont(f);
    corrida.setGlyphIndexes(glifos.first(posiciones.size()));
    corrida.setPositions(posiciones);
    QPainter p(&linea);
    p.setPen(color);
    p.drawGlyphRun(QPointF(m.izquierda, 0), corrida);
    if (t.Negrita) p.drawGlyphRun(QPointF(m.izquierda + 1, 0), corrida);
    if (subrayado >= 0 && static_cast<std::size_t>(subrayado) < caracteres.size()) {
        const auto i = static_cast<std::size_t>(subrayado);
        p.fillRect(QRectF(m.izquierda + c.origenes[i], ascenso + 1, caracteres[i].avance, 1), color);
    }
    p.end();
    return linea;
}

// Italic: every row moved by InclinacionDeFila, into the room the line was
// drawn with.
QImage Inclinar(const QImage& linea, int ascenso) {
    QImage inclinada(linea.size(), linea.format());
    inclinada.fill(Qt::transparent);
    for (int y = 0; y < linea.height(); ++y) {
        const int d = InclinacionDeFila(ascenso, y);
        const auto* origen = reinterpret_cast<const QRgb*>(linea.constScanLine(y));
        auto* destino = reinterpret_cast<QRgb*>(inclinada.scanLine(y));
        for (int i = 0; i < linea.width(); ++i)
            if (i + d >= 0 && i + d < linea.width()) destino[i + d] = origen[i];
    }
    return inclinada;
}

// The line enlarged as the strike says: by a whole factor pixel for pixel;
// by any other, enlarged pixel for pixel to the next whole factor and
// reduced smoothly, which keeps the edges firmer than smoothing the strike
// up.
QImage Aumentar(const QImage& linea, double aumento, bool entero) {
    if (aumento == 1) return linea;
    const QSize tamano(qRound(linea.width() * aumento), qRound(linea.height() * aumento));
    if (entero) return linea.scaled(tamano, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int factor = static_cast<int>(std::ceil(aumento));
    const QImage nitida =
        factor > 1 ? linea.scaled(linea.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation) : linea;
    return nitida.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The caption in device pixels: one line of the strike, in the palette's
// colour, its characters placed by Colocar, emboldened, slanted and
// enlarged as the strike says.
QImage TextoEnPixeles(const TrazoElegido& t, const QString& texto, int subrayado, const QColor& color,
                      double& avanceEnPixeles) {
    const QList<quint32> glifos = t.Fuente.glyphIndexesForString(texto);
    const std::vector<Caracter> caracteres = Caracteres(t, glifos, t.Base.glyphIndexesForString(texto));
    const colocacion::Colocacion c = colocacion::Colocar(caracteres, t.Ratio / t.Aumento);
    avanceEnPixeles = c.anchoBase * t.Ratio;
    QImage linea = DibujarLinea(t, glifos, caracteres, c, subrayado, color);
    if (t.Cursiva) linea = Inclinar(linea, qRound(t.Fuente.ascent()));
    return Aumentar(linea, t.Aumento, t.Entero);
}
