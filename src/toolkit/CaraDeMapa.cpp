#include "CaraDeMapa.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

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

bool RegistrarCaraDeMapa() {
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
    return cargada;
}

namespace {

// The columns that a character of a strike inks, from its origin, the
// right one past the last; none for a space. Found by drawing it, once per
// strike and character.
struct Tinta {
    int izquierda = 0, derecha = 0;
    bool hay = false;
};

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

// Where each character of a strike stands, in the strike's pixels, `paso`
// strike pixels for one pixel at 100 %. The strikes are not drawn to one
// another's widths, so placing characters at their 100 % places times the
// ratio leaves holes after narrow ones and runs others together. Instead
// each gap between the ink of two characters is the strike's own, as its
// letters were drawn to stand, kept between one pixel (never closed where
// it is open at 100 %) and one pixel more than the gap at 100 % times the
// ratio; characters that touch at 100 % touch. The difference between the
// caption's width then and its width at 100 % times the ratio is shared out
// over the gaps, the one furthest from its 100 % share first, so that the
// caption takes the room it takes at 100 %. Characters with no ink (spaces)
// count as gap.
QList<double> Colocar(const QRawFont& trazo, const QList<quint32>& glifos, const QRawFont& base,
                      const QList<quint32>& glifosBase, int extra, double paso) {
    const qsizetype n = std::min(glifos.size(), glifosBase.size());
    const QList<QPointF> propios = trazo.advancesForGlyphIndexes(glifos);
    const QList<QPointF> avances = base.advancesForGlyphIndexes(glifosBase);
    const auto tinta = [extra](const QRawFont& f, quint32 glifo) {
        Tinta t = TintaDe(f, glifo);
        t.derecha += extra;
        return t;
    };
    struct Letra {
        qsizetype i;
        double izquierda, derecha;  // its ink at 100 %, from the start of the text
        int izquierdaPropia;        // in the strike, from its origin
        int ancho;                  // of its ink in the strike
        double xPropio;             // its origin when set by the strike's own advances
    };
    std::vector<Letra> letras;
    double xBase = 0, xPropio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Tinta b = tinta(base, glifosBase[i]);
        const Tinta p = tinta(trazo, glifos[i]);
        if (b.hay && p.hay)
            letras.push_back(
                {i, xBase + b.izquierda, xBase + b.derecha, p.izquierda, p.derecha - p.izquierda, xPropio});
        xBase += avances[i].x() + extra;
        xPropio += propios[i].x() + extra;
    }

    // The gaps: the strike's own, as its letters were drawn to stand, within
    // what the gap at 100 % allows.
    struct Hueco {
        double ideal;
        int minimo, maximo, ancho;
        bool espacio = false;  // between words
    };
    std::vector<Hueco> huecos;
    int fin = letras.empty() ? 0 : qRound(letras.front().izquierda * paso);
    for (std::size_t k = 0; k < letras.size(); ++k) {
        fin += letras[k].ancho;
        if (k + 1 == letras.size()) break;
        const int g = qRound(letras[k + 1].izquierda - letras[k].derecha);
        const double ideal = g * paso;
        Hueco h{ideal, g, g, g, letras[k + 1].i - letras[k].i > 1};
        if (g > 0) {
            const int propio = qRound(letras[k + 1].xPropio + letras[k + 1].izquierdaPropia - letras[k].xPropio -
                                      letras[k].izquierdaPropia - letras[k].ancho);
            h.minimo = 1;
            h.maximo = static_cast<int>(std::ceil(ideal)) + 1;
            h.ancho = std::clamp(propio, h.minimo, h.maximo);
        }
        fin += h.ancho;
        huecos.push_back(h);
    }
    // The caption spans what it spans at 100 % times the ratio. Pixels that
    // are missing go to the spaces between words first, where they show
    // least, then one to every so many gaps, evenly along the caption; extra
    // pixels come from the gaps furthest above their 100 % share.
    int sobra = letras.empty() ? 0 : qRound(letras.back().derecha * paso) - fin;
    const auto masLejano = [&](bool espacios) {
        Hueco* elegido = nullptr;
        for (Hueco& h : huecos) {
            if (sobra > 0 ? (h.ancho >= h.maximo || h.espacio != espacios) : h.ancho <= h.minimo) continue;
            const double desvio = (h.ancho - h.ideal) * (sobra > 0 ? -1 : 1);
            if (!elegido || desvio > (elegido->ancho - elegido->ideal) * (sobra > 0 ? -1 : 1)) elegido = &h;
        }
        return elegido;
    };
    while (sobra < 0)
        if (Hueco* h = masLejano(false)) {
            --h->ancho;
            ++sobra;
        } else break;
    while (sobra > 0)
        if (Hueco* h = masLejano(true)) {
            ++h->ancho;
            --sobra;
        } else break;
    while (sobra > 0) {
        std::vector<Hueco*> abiertos;
        for (Hueco& h : huecos)
            if (h.ancho < h.maximo) abiertos.push_back(&h);
        if (abiertos.empty()) break;
        const int reparto = std::min(sobra, static_cast<int>(abiertos.size()));
        const std::size_t r = static_cast<std::size_t>(reparto), a = abiertos.size();
        const auto hasta = [&](std::size_t j) { return static_cast<int>((j * r + a / 2) / a); };
        for (std::size_t j = 0; j < abiertos.size(); ++j) abiertos[j]->ancho += hasta(j + 1) - hasta(j);
        sobra -= reparto;
    }

    // The origins: an inked character from its ink, any other after the one
    // before it.
    QList<double> origenes(n, 0);
    int x = letras.empty() ? 0 : qRound(letras.front().izquierda * paso);
    std::size_t k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (k < letras.size() && letras[k].i == i) {
            origenes[i] = x - letras[k].izquierdaPropia;
            x += letras[k].ancho + (k < huecos.size() ? huecos[k].ancho : 0);
            ++k;
        } else {
            origenes[i] = i > 0 ? origenes[i - 1] + propios[i - 1].x() + extra : 0;
        }
    }
    return origenes;
}

}  // namespace

// The caption in device pixels: one line of the strike, in the palette's
// colour, emboldened or slanted as the strike says, enlarged as a whole,
// its characters placed by Colocar.
QImage TextoEnPixeles(const TrazoDeMapa& t, const QString& texto, int subrayado, const QColor& color,
                      double& avanceEnPixeles) {
    const QRawFont& f = t.Fuente;
    const QList<quint32> glifos = f.glyphIndexesForString(texto);
    const QList<quint32> glifosBase = t.Base.glyphIndexesForString(texto);
    const QList<QPointF> propios = f.advancesForGlyphIndexes(glifos);
    const QList<QPointF> avances = t.Base.advancesForGlyphIndexes(glifosBase);
    const int extra = t.Negrita ? 1 : 0;  // in pixels of the strike
    const int ascenso = qRound(f.ascent());
    const int alto = qRound(f.ascent() + f.descent());
    const double paso = t.Ratio / t.Aumento;  // strike pixels for one pixel at 100 %
    const QList<double> origenes = Colocar(f, glifos, t.Base, glifosBase, extra, paso);
    const qsizetype n = origenes.size();
    double xBase = 0;  // the width at 100 %
    for (qsizetype i = 0; i < n; ++i) xBase += avances[i].x() + extra;
    QList<QPointF> posiciones;
    double x = 0;
    double xSubrayado = 0, anchoSubrayado = 0;
    for (qsizetype i = 0; i < n; ++i) {
        posiciones.append(QPointF(origenes[i], ascenso));
        if (i == subrayado) {
            xSubrayado = origenes[i];
            anchoSubrayado = propios[i].x() + extra;
        }
        x = std::max(x, origenes[i] + propios[i].x() + extra);
    }
    const int ancho = static_cast<int>(std::ceil(std::max(xBase * paso, x)));
    const auto desplazamiento = [&](int fila) { return InclinacionDeFila(ascenso, fila); };
    const int izquierda = t.Cursiva ? -desplazamiento(alto - 1) : 0;
    const int derecha = t.Cursiva ? desplazamiento(0) : 0;

    // A character of the strike may reach a little past its place at 100 %.
    const int margen = 2 + extra;
    QImage linea(ancho + margen + izquierda + derecha, alto, QImage::Format_ARGB32_Premultiplied);
    linea.fill(Qt::transparent);
    {
        QPainter p(&linea);
        p.setPen(color);
        QGlyphRun corrida;
        corrida.setRawFont(f);
        corrida.setGlyphIndexes(glifos.first(posiciones.size()));
        corrida.setPositions(posiciones);
        p.drawGlyphRun(QPointF(izquierda, 0), corrida);
        if (t.Negrita) p.drawGlyphRun(QPointF(izquierda + 1, 0), corrida);
        if (subrayado >= 0) p.fillRect(QRectF(izquierda + xSubrayado, ascenso + 1, anchoSubrayado, 1), color);
    }
    if (t.Cursiva) {
        QImage inclinada(linea.size(), linea.format());
        inclinada.fill(Qt::transparent);
        for (int y = 0; y < alto; ++y) {
            const int d = desplazamiento(y);
            const auto* origen = reinterpret_cast<const QRgb*>(linea.constScanLine(y));
            auto* destino = reinterpret_cast<QRgb*>(inclinada.scanLine(y));
            for (int i = 0; i < linea.width(); ++i)
                if (i + d >= 0 && i + d < linea.width()) destino[i + d] = origen[i];
        }
        linea = inclinada;
    }
    avanceEnPixeles = xBase * t.Ratio;
    if (t.Aumento == 1) return linea;
    const QSize tamano(qRound(linea.width() * t.Aumento), qRound(linea.height() * t.Aumento));
    if (t.Entero) return linea.scaled(tamano, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Reducing a sharp enlargement keeps the edges firmer than smoothing the
    // strike up.
    const int entero = static_cast<int>(std::ceil(t.Aumento));
    if (entero > 1) linea = linea.scaled(linea.size() * entero, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return linea.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
