// Scaled screens and changing palettes: captions at the scaled size in the
// face the window asks for, pictures from the variant for the ratio, and
// colours that follow the desktop's scheme while the fixed ones stay.
#include "Entorno.h"

#include "CaraDeMapa.h"
#include "Colores.h"
#include "Fuentes.h"
#include "Imagenes.h"
#include "Texto.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Why the tests of the bitmap face's strikes skip where the face is not
// installed.
constexpr char kSinCaraDeMapa[] =
    "the bitmap face \"MS Sans Serif\" (Debian's fonts-wine) is not installed: no strike to test, the captions "
    "are drawn in the face that stands in for it";

const std::vector<double> kRatios = {1.0, 1.25, 1.5, 1.75, 2.0};

class Escala : public VentanaPrincipal, public ::testing::WithParamInterface<double> {
protected:
    const TLabel* Estado() const {
        for (const TControl* c : F()->Controls())
            if (auto* l = dynamic_cast<const TLabel*>(c); l && l->Name().empty()) return l;
        return nullptr;
    }
};

// A regular 8 pt caption, a bold line of the about box and a large label:
// what each draws at ratio r is its drawing at 100 % times r, within two
// pixels, in the face it names.
TEST_P(Escala, LaTintaCreceConElRatioEnLaCaraPedida) {
    const double ratio = GetParam();
    struct Caso {
        const TLabel* rotulo;
        const char* cara;
        bool negrita;
    };
    // The bitmap face, or the face that stands in for it where it is missing.
    const char* const cara = HayCaraDeMapa() ? kFamiliaDeMapa : kCaraSustituta;
    const Caso casos[] = {
        {Estado(), cara, false},
        {FormAcercaDe->Label3, cara, true},
        {F()->Label4, "Comic Neue", true},
    };
    for (const Caso& c : casos) {
        ASSERT_NE(c.rotulo, nullptr);
        SCOPED_TRACE(c.rotulo->Caption());
        const QFontInfo info(c.rotulo->Widget()->font());
        EXPECT_EQ(info.family().toStdString(), c.cara);
        EXPECT_EQ(info.bold(), c.negrita);

        const QRect base = Tinta(c.rotulo, 1);
        const QRect escalada = Tinta(c.rotulo, ratio);
        ASSERT_FALSE(base.isEmpty());
        EXPECT_NEAR(escalada.width(), base.width() * ratio, 2);
        EXPECT_NEAR(escalada.height(), base.height() * ratio, 2);
        RecordProperty(DesdeAnsi(c.rotulo->Caption()).toStdString() + " @" + std::to_string(ratio),
                       std::to_string(base.width()) + "x" + std::to_string(base.height()) + " -> " +
                           std::to_string(escalada.width()) + "x" + std::to_string(escalada.height()));
    }
}

// Each picture: itself at 100 %, its double above.
TEST_P(Escala, CadaImagenTomaLaVarianteDeSuRatio) {
    const double ratio = GetParam();
    for (const char* nombre : {"Formula1", "Formula2", "Formula3", "Formula4", "Formula5", "Formula6", "Image1",
                               "Image2", "Image3", "IconoEdit2", "IconoEdit3"}) {
        SCOPED_TRACE(nombre);
        const auto* imagen = dynamic_cast<const TImage*>(Control(nombre));
        ASSERT_NE(imagen, nullptr);
        const QImage& variante = imagen->PictureParaRatio(ratio);
        if (ratio > 1) EXPECT_EQ(variante.size(), imagen->Picture().size() * 2);
        else EXPECT_EQ(&variante, &imagen->Picture());
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Escala, ::testing::ValuesIn(kRatios));

// The form of the 8 pt face at each ratio: Qt's own drawing at 100 %, the
// strikes drawn for 125 % and 150 %, the 100 % strike doubled at 200 % and
// brought to 175 % from its double.
TEST(Trazos, CadaRatioTomaSuTrazo) {
    if (!HayCaraDeMapa()) GTEST_SKIP() << kSinCaraDeMapa;
    const QFont regular = FuenteQt({"MS Sans Serif", -11, 0, clWindowText});
    const QFont negrita = FuenteQt({"MS Sans Serif", -11, fsBold, clWindowText});
    struct Caso {
        const QFont& fuente;
        double ratio;
        int trazo;  // 0: none, Qt draws the text itself
        double aumento;
        bool entero;
    };
    const Caso casos[] = {
        {regular, 1, 0, 0, false},        {regular, 1.25, 16, 1, true}, {regular, 1.5, 20, 1, true},
        {regular, 1.75, 13, 1.75, false}, {regular, 2, 13, 2, true},    {negrita, 1, 13, 1, true},
        {negrita, 2, 13, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ratio) + (c.fuente.bold() ? " bold" : ""));
        const std::optional<TrazoElegido> t = TrazoPara(c.fuente, c.ratio);
        ASSERT_EQ(t.has_value(), c.trazo != 0);
        if (!t) continue;
        EXPECT_EQ(qRound(t->Fuente.pixelSize()), c.trazo);
        EXPECT_DOUBLE_EQ(t->Aumento, c.aumento);
        EXPECT_EQ(t->Entero, c.entero);
        EXPECT_EQ(t->Negrita, c.fuente.bold());
    }
    // An outline face is Qt's to scale.
    EXPECT_FALSE(TrazoPara(FuenteQt({"Comic Sans MS", -16, fsBold, clWindowText}), 1.75));
}

// The caption of a control drawn alone by the style, as its control draws
// it, on a screen of that ratio; each entry is a run of device-pixel columns
// that hold ink: a letter, or letters that touch.
std::vector<std::pair<int, int>> ColumnasDeTinta(const TControl* c, const QString& texto, double ratio,
                                                 const QFont* fuente = nullptr) {
    const QWidget* w = c->Widget();
    const QRect caja(0, 0, w->width(), w->height());
    QImage imagen(QSize(qCeil(caja.width() * ratio), qCeil(caja.height() * ratio)),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(ratio);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setFont(fuente ? *fuente : w->font());
        w->style()->drawItemText(&p, caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, w->palette(), true,
                                 texto, QPalette::WindowText);
    }
    std::vector<std::pair<int, int>> letras;
    for (int x = 0; x < imagen.width(); ++x) {
        bool tinta = false;
        for (int y = 0; y < imagen.height() && !tinta; ++y) tinta = qAlpha(imagen.pixel(x, y)) >= 128;
        if (!tinta) continue;
        if (!letras.empty() && letras.back().second == x - 1) letras.back().second = x;
        else letras.emplace_back(x, x);
    }
    return letras;
}

// The strikes for 125 and 150 % are not drawn to the 100 % strike's widths:
// the letters of a caption sit as evenly as at 100 %, no gap more than a
// pixel wider than its 100 % width times the ratio, no letters touching
// that do not touch at 100 %, and the caption within its 100 % width times
// the ratio.
TEST_F(VentanaPrincipal, LasLetrasQuedanParejasA125Y150) {
    if (!HayCaraDeMapa()) GTEST_SKIP() << kSinCaraDeMapa;
    struct Caso {
        const TControl* control;
        const char* texto;
    };
    const Caso casos[] = {{F()->RadioButton3,
                           "Energ\xED"
                           "a"},
                          {F()->RadioButtoncal,
                           "calor\xED"
                           "as"},
                          {F()->BSalir, "&Salir/ESC"},
                          {F()->RadioButton1, "Resistencia Intensidad y Tiempo"},
                          {F()->Label5, "ENTER para pasar al siguiente campo de edici\xF3n/ESC Salir"}};
    for (const double ratio : {1.25, 1.5}) {
        for (const Caso& c : casos) {
            const QString texto = DesdeAnsi(c.texto);
            SCOPED_TRACE(texto.toStdString() + " @" + std::to_string(ratio));
            const auto base = ColumnasDeTinta(c.control, texto, 1);
            const auto escalada = ColumnasDeTinta(c.control, texto, ratio);
            ASSERT_GT(base.size(), 3U);
            ASSERT_EQ(escalada.size(), base.size());
            std::string huecos;
            for (std::size_t i = 1; i < base.size(); ++i) {
                const int hueco = base[i].first - base[i - 1].second - 1;
                const int escalado = escalada[i].first - escalada[i - 1].second - 1;
                EXPECT_LE(escalado, static_cast<int>(std::ceil(hueco * ratio)) + 1) << "after letter " << i;
                huecos += std::to_string(hueco) + ">" + std::to_string(escalado) + " ";
            }
            const int ancho = base.back().second - base.front().first + 1;
            EXPECT_LE(escalada.back().second - escalada.front().first + 1, std::ceil(ancho * ratio) + 1);
            RecordProperty(texto.toStdString() + " @" + std::to_string(ratio), huecos);
        }
    }
}

// The pieces of black ink that do not touch, even at a corner.
int PiezasDeTinta(const QImage& imagen) {
    std::vector<bool> vista(static_cast<std::size_t>(imagen.width() * imagen.height()), false);
    const auto tinta = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= imagen.width() || y >= imagen.height()) return false;
        const QRgb p = imagen.pixel(x, y);
        return qAlpha(p) >= 128 && qRed(p) + qGreen(p) + qBlue(p) < 150;
    };
    int piezas = 0;
    for (int y0 = 0; y0 < imagen.height(); ++y0)
        for (int x0 = 0; x0 < imagen.width(); ++x0) {
            if (!tinta(x0, y0) || vista[static_cast<std::size_t>(y0 * imagen.width() + x0)]) continue;
            ++piezas;
            std::vector<QPoint> pendientes{{x0, y0}};
            vista[static_cast<std::size_t>(y0 * imagen.width() + x0)] = true;
            while (!pendientes.empty()) {
                const QPoint p = pendientes.back();
                pendientes.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        const auto i = static_cast<std::size_t>(y * imagen.width() + x);
                        if (!tinta(x, y) || vista[i]) continue;
                        vista[i] = true;
                        pendientes.emplace_back(x, y);
                    }
            }
        }
    return piezas;
}

// Bold reads as bold at every ratio: the stem of the "I" that begins a bold
// line of the about box is two device pixels wide or more, as at 100 %, and
// a device pixel wider at least than the stem of the same caption in the
// regular face, drawn from the same strike; and the "[i]" marker keeps its
// four pieces, the dot of the i apart.
TEST_F(VentanaPrincipal, LaNegritaYElPuntoDelMarcadorSeConservan) {
    if (!HayCaraDeMapa()) GTEST_SKIP() << kSinCaraDeMapa;
    const QString texto = DesdeAnsi(FormAcercaDe->Label3->Caption());
    ASSERT_EQ(texto.front(), QLatin1Char('I'));
    QFont regular = FormAcercaDe->Label3->Widget()->font();
    ASSERT_TRUE(regular.bold());
    regular.setBold(false);
    const auto trazo = [](const std::vector<std::pair<int, int>>& letras) {
        return letras.empty() ? 0 : letras.front().second - letras.front().first + 1;
    };
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const int negrita = trazo(ColumnasDeTinta(FormAcercaDe->Label3, texto, ratio));
        const int fina = trazo(ColumnasDeTinta(FormAcercaDe->Label3, texto, ratio, &regular));
        ASSERT_GT(fina, 0);
        EXPECT_GE(negrita, 2 * std::floor(ratio));
        EXPECT_GE(negrita, fina + 1);
        RecordProperty("stems @" + std::to_string(ratio), std::to_string(fina) + " > " + std::to_string(negrita));
        EXPECT_EQ(PiezasDeTinta(Pintar(F()->LabelAcercaDe, ratio)), 4);
    }
}

// What the desktop's font settings ask for a face: smoothed or not.
bool SuavizadoPedido(const char* cara) {
    FcPattern* patron = FcNameParse(reinterpret_cast<const FcChar8*>(cara));
    FcConfigSubstitute(nullptr, patron, FcMatchPattern);
    FcDefaultSubstitute(patron);
    FcResult resultado;
    FcPattern* hallado = FcFontMatch(nullptr, patron, &resultado);
    FcBool suavizado = FcTrue;
    if (hallado) FcPatternGetBool(hallado, FC_ANTIALIAS, 0, &suavizado);
    if (hallado) FcPatternDestroy(hallado);
    FcPatternDestroy(patron);
    return suavizado == FcTrue;
}

// The pixels a drawing on a transparent ground covers only in part: the
// edges of smoothed letters.
int PixelesGrises(const QImage& imagen) {
    int grises = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const int a = qAlpha(imagen.pixel(x, y));
            if (a > 0 && a < 255) ++grises;
        }
    return grises;
}

// At 150 % a large caption, in a face drawn from outlines, is smoothed along
// its edges when the desktop's font settings ask for it (a control's face
// does not take the bitmap face's plain drawing from its window), while a
// caption in the bitmap face stays crisp; where that face is missing, the
// face that stands in for it is smoothed as any outline face.
TEST_F(VentanaPrincipal, SoloLaCaraDeMapaSeDibujaSinSuavizar) {
    const int pequena = PixelesGrises(Pintar(F()->Label5, 1.5));
    if (HayCaraDeMapa()) EXPECT_EQ(pequena, 0);
    // The face that stands in for it is drawn from outlines as any other.
    else if (SuavizadoPedido(kCaraSustituta)) EXPECT_GT(pequena, 50);
    else EXPECT_EQ(pequena, 0);
    const int bordes = PixelesGrises(Pintar(F()->Label1, 1.5));
    if (SuavizadoPedido("Comic Sans MS")) {
        EXPECT_GT(bordes, 50);
    } else {
        EXPECT_EQ(bordes, 0);
    }
    RecordProperty("grey edge pixels of Label1 @1.5", bordes);
}

// Nothing of the bitmap face beyond what Qt has is loaded while the ratio
// is 100 %: both windows drawn, bold and italic captions included.
TEST_F(VentanaPrincipal, A100NoSeCargaNingunTrazo) {
    if (!HayCaraDeMapa()) GTEST_SKIP() << kSinCaraDeMapa;
    LiberarTrazos();
    const int antes = TrazosCargados();
    ASSERT_FALSE(Tinta(F(), 1).isEmpty());
    ASSERT_FALSE(Tinta(FormAcercaDe, 1).isEmpty());
    EXPECT_EQ(TrazosCargados(), antes);
    // The 125 % strike is loaded when a caption is drawn there, once.
    ASSERT_FALSE(Tinta(F()->RadioButton3, 1.25).isEmpty());
    const int una = TrazosCargados();
    EXPECT_GT(una, antes);
    ASSERT_FALSE(Tinta(F(), 1.25).isEmpty());
    EXPECT_EQ(TrazosCargados(), una);
}

std::vector<std::uint8_t> Archivo(const std::string& nombre) {
    QFile f(QStringLiteral(BRASOL_RECURSOS "/") + QString::fromStdString(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    const QByteArray datos = f.readAll();
    return {datos.begin(), datos.end()};
}

QImage Decodificar(const std::string& nombre) {
    const std::vector<std::uint8_t> datos = Archivo(nombre);
    if (nombre.ends_with(".ico")) return ImagenDeIcono(datos, 32);
    if (nombre.ends_with(".png")) return QImage::fromData(datos.data(), static_cast<int>(datos.size()), "PNG");
    return DecodificarJpeg(datos);
}

// The part of what the control drew that the picture covers.
QImage Dibujado(const TControl* c, double ratio, QSize tamano) {
    return Pintar(c, ratio).copy(QRect(QPoint(0, 0), tamano)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// At 100 % the window draws the committed pictures pixel for pixel; at 200 %
// their doubles, one for one.
TEST_F(VentanaPrincipal, LasImagenesSonLasDeLosArchivos) {
    struct Caso {
        const char* control;
        const char* archivo;
        const char* doble;
    };
    for (const Caso& c :
         {Caso{"Formula1", "formula1.jpg", "formula1@2x.jpg"}, Caso{"Image3", "logo.jpg", "logo@2x.jpg"},
          Caso{"Image1", "informacion.ico", "informacion@2x.png"}}) {
        SCOPED_TRACE(c.control);
        const QImage archivo = Decodificar(c.archivo).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage doble = Decodificar(c.doble).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(Dibujado(Control(c.control), 1, archivo.size()) == archivo);
        EXPECT_TRUE(Dibujado(Control(c.control), 2, doble.size()) == doble);
    }
}

// ---- Palette changes ----

QPalette PaletaOscura() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    return p;
}

class Paleta : public VentanaPrincipal {
protected:
    void SetUp() override {
        original_ = QApplication::palette();
        VentanaPrincipal::SetUp();
    }
    void TearDown() override {
        QApplication::setPalette(original_);
        QCoreApplication::processEvents();
        VentanaPrincipal::TearDown();
    }
    static void Cambiar(const QPalette& p) {
        QApplication::setPalette(p);
        QCoreApplication::processEvents();
    }
    static QColor Color(const TControl* c, QPalette::ColorRole rol) { return c->Widget()->palette().color(rol); }

    // System roles show the current palette's colours, fixed ones theirs.
    void ComprobarColores(const QPalette& p) {
        const QPalette actual = QApplication::palette();
        EXPECT_EQ(Color(F(), QPalette::Window), p.color(QPalette::Window));
        for (const TControl* c :
             {static_cast<const TControl*>(Estado()), static_cast<const TControl*>(F()->Label1),
              static_cast<const TControl*>(F()->RadioButton1), static_cast<const TControl*>(F()->BSalir),
              static_cast<const TControl*>(F()->GroupBox2)}) {
            SCOPED_TRACE(c->Name());
            EXPECT_EQ(Color(c, QPalette::WindowText), p.color(QPalette::WindowText));
            EXPECT_EQ(Color(c, QPalette::Button), p.color(QPalette::Button));
        }
        EXPECT_EQ(Color(F()->BSalir, QPalette::ButtonText), p.color(QPalette::WindowText));
        EXPECT_EQ(Color(F()->Edit1, QPalette::Base), p.color(QPalette::Base));
        EXPECT_EQ(Color(F()->Label14, QPalette::Window), ResolverColor(clBackground));
        ComprobarColoresFijos();
        // The checked radio button's dot (Text) stands out from its circle (Base).
        const QColor punto = Color(F()->RadioButton1, QPalette::Text);
        const QColor circulo = Color(F()->RadioButton1, QPalette::Base);
        EXPECT_GT(std::abs(punto.lightness() - circulo.lightness()), 128);
        EXPECT_EQ(actual.color(QPalette::Window), p.color(QPalette::Window));
    }

    const TLabel* Estado() const {
        for (const TControl* c : F()->Controls())
            if (auto* l = dynamic_cast<const TLabel*>(c); l && l->Name().empty()) return l;
        return nullptr;
    }

    // The colour a control's text is drawn in, and the colour under it: a
    // field's own background, else the nearest widget that paints one.
    static bool EsCampo(const TControl* c) { return qobject_cast<const QLineEdit*>(c->Widget()) != nullptr; }
    static QColor Tinta(const TControl* c) { return Color(c, EsCampo(c) ? QPalette::Text : QPalette::WindowText); }
    static QColor Fondo(const TControl* c) {
        if (EsCampo(c)) return Color(c, QPalette::Base);
        for (const QWidget* w = c->Widget(); w; w = w->parentWidget())
            if (w->autoFillBackground() || w->isWindow()) return w->palette().color(QPalette::Window);
        return {};
    }
    static QColor Definido(TColor color) {
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    }

    // Every text in a colour of its own (the red, teal and purple ones, the
    // header's name and marker): on a light palette exactly the colour
    // defined; on a dark one that colour's hue, no darker, reading at 4.5:1
    // at least on what it is drawn on.
    void ComprobarColoresFijos() {
        int fijos = 0;
        for (const TControl* c : F()->Controls()) {
            if (EsColorDelSistema(c->FontColor())) continue;
            SCOPED_TRACE(c->Name());
            ++fijos;
            const QColor definido = Definido(c->FontColor());
            const QColor tinta = Tinta(c);
            if (!EsPaletaOscura()) {
                EXPECT_EQ(tinta, definido);
                continue;
            }
            EXPECT_GE(Contraste(tinta, Fondo(c)), ContrasteMinimo)
                << tinta.name().toStdString() << " on " << Fondo(c).name().toStdString();
            EXPECT_NEAR(tinta.hslHue(), definido.hslHue(), 2);
            EXPECT_GE(tinta.lightness(), definido.lightness());
        }
        EXPECT_EQ(fijos, 8);  // Label14, LabelAcercaDe, LabelBar, Edit1-3, Label4, LabelResultado
    }

    QPalette original_;
};

TEST_F(Paleta, AlPasarAOscuroYVolverLosColoresDelSistemaSiguen) {
    const QPalette clara = QApplication::palette();
    ComprobarColores(clara);
    Cambiar(PaletaOscura());
    ComprobarColores(PaletaOscura());
    Cambiar(clara);
    ComprobarColores(clara);
}

// A theme engine that reloads the palette of every widget drops what the
// controls set: each control sets its own colours again.
TEST_F(Paleta, UnaPaletaRecargadaNoBorraLosColoresFijos) {
    Cambiar(PaletaOscura());
    for (QWidget* w : F()->Widget()->findChildren<QWidget*>()) w->setPalette(QPalette());
    F()->Widget()->setPalette(QPalette());
    QCoreApplication::processEvents();
    ComprobarColores(PaletaOscura());
}

// On the light palette of start-up the header is the blue defined; on a
// dark one it sinks, in its own blue, to the darkness of the fields, and
// every fixed-colour text on it and elsewhere reads.
TEST_F(Paleta, EnLaPaletaOscuraLosColoresFijosSeLeen) {
    ASSERT_FALSE(EsPaletaOscura());
    const QColor cabecera = ResolverColor(clBackground);
    EXPECT_EQ(cabecera, QColor(58, 110, 165));
    Cambiar(PaletaOscura());
    ASSERT_TRUE(EsPaletaOscura());
    const QColor oscura = ResolverColor(clBackground);
    EXPECT_NEAR(oscura.hslHue(), cabecera.hslHue(), 2);
    EXPECT_LE(Luminancia(oscura), Luminancia(PaletaOscura().color(QPalette::Base)));
    EXPECT_EQ(Color(F()->Label14, QPalette::Window), oscura);
    ComprobarColoresFijos();
}

// Only a dark window face or field background makes a palette dark.
TEST(Contraste, QueEsUnaPaletaOscura) {
    const QPalette original = QApplication::palette();
    struct Caso {
        QColor cara, campo;
        bool oscura;
    };
    const Caso casos[] = {
        {QColor(240, 240, 240), Qt::white, false},
        {QColor(130, 130, 130), QColor(200, 200, 200), false},  // just above mid-grey
        {QColor(120, 120, 120), Qt::white, true},
        {QColor(240, 240, 240), QColor(30, 30, 30), true},
    };
    for (const Caso& c : casos) {
        QPalette p = original;
        p.setColor(QPalette::Window, c.cara);
        p.setColor(QPalette::Base, c.campo);
        QApplication::setPalette(p);
        EXPECT_EQ(EsPaletaOscura(), c.oscura) << c.cara.name().toStdString() << " " << c.campo.name().toStdString();
    }
    QApplication::setPalette(original);
    EXPECT_NEAR(Contraste(Qt::black, Qt::white), 21, 1e-9);
    EXPECT_NEAR(Contraste(QColor(128, 0, 128), QColor(34, 32, 32)), 1.7, 0.05);  // the purple the dark hid
}

// The marker lights in the hint colour: on a light palette that colour
// itself, on a dark one a light tint of it that reads on the header and
// stands out from the marker at rest.
TEST_F(Paleta, ElMarcadorSigueAlColorDeLosHints) {
    F()->LabelAcercaDe->SetFontColor(clInfoBk);
    EXPECT_EQ(Color(F()->LabelAcercaDe, QPalette::WindowText), QApplication::palette().color(QPalette::ToolTipBase));
    for (const QColor hint : {QColor(25, 25, 25), QColor(60, 60, 30)}) {
        QPalette oscura = PaletaOscura();
        oscura.setColor(QPalette::ToolTipBase, hint);
        Cambiar(oscura);
        SCOPED_TRACE(hint.name().toStdString());
        const QColor encendido = Color(F()->LabelAcercaDe, QPalette::WindowText);
        EXPECT_EQ(F()->LabelAcercaDe->FontColor(), clInfoBk);
        EXPECT_GE(Contraste(encendido, Fondo(F()->LabelAcercaDe)), ContrasteMinimo);
        EXPECT_NEAR(encendido.hslHue(), hint.hslHue(), 2);
        F()->LabelAcercaDe->SetFontColor(clBlack);
        const QColor apagado = Color(F()->LabelAcercaDe, QPalette::WindowText);
        EXPECT_GE(Contraste(encendido, apagado), 1.5)
            << encendido.name().toStdString() << " " << apagado.name().toStdString();
        F()->LabelAcercaDe->SetFontColor(clInfoBk);
    }
}

// ---- The keyboard focus on dark palettes ----

// The dark palettes in which the focus could hardly be seen: qt6ct's
// "darker" scheme and the Adwaita-Dark style's.
struct Oscura {
    const char* nombre;
    QRgb ventana, texto, campo, boton, resaltado;
};
const Oscura kOscuras[] = {
    {"qt6ct darker", 0x222020, 0xffffff, 0x3d3d3d, 0x424245, 0x12608a},
    {"Adwaita-Dark", 0x353535, 0xeeeeec, 0x2d2d2d, 0x373737, 0x15539e},
};

QPalette PaletaDe(const Oscura& o) {
    QPalette p = PaletaOscura();
    for (const auto& [rol, color] : {std::pair{QPalette::Window, o.ventana},
                                     {QPalette::WindowText, o.texto},
                                     {QPalette::Base, o.campo},
                                     {QPalette::AlternateBase, o.campo},
                                     {QPalette::Text, o.texto},
                                     {QPalette::Button, o.boton},
                                     {QPalette::ButtonText, o.texto},
                                     {QPalette::Highlight, o.resaltado},
                                     {QPalette::HighlightedText, QRgb{0xffffff}}})
        p.setColor(rol, QColor(color));
    return p;
}

// A line as the window draws it: the colour just outside it, its own (the
// pixel that stands out most from the outside on the way in) and the colour
// just inside it.
struct Linea {
    QColor fuera, linea, dentro;
};

// Down a column of the window from `desde`, `hasta` rows at most, with the
// inside `adentro` rows past the line.
Linea LineaEn(const QImage& ventana, int x, int desde, int hasta, int adentro) {
    Linea l{ventana.pixelColor(x, desde), {}, {}};
    int fila = desde;
    for (int y = desde + 1; y <= desde + hasta; ++y)
        if (Contraste(ventana.pixelColor(x, y), l.fuera) > Contraste(ventana.pixelColor(x, fila), l.fuera)) fila = y;
    l.linea = ventana.pixelColor(x, fila);
    l.dentro = ventana.pixelColor(x, fila + adentro);
    return l;
}

std::string Medida(const char* que, const Linea& l) {
    return std::string(que) + " " + l.linea.name().toStdString() + ": " + std::to_string(Contraste(l.linea, l.fuera)) +
           " against " + l.fuera.name().toStdString() + ", " + std::to_string(Contraste(l.linea, l.dentro)) +
           " against " + l.dentro.name().toStdString();
}

class Foco : public Paleta {
protected:
    // The window drawn with the focus on `c`, moved there by the keyboard.
    QImage ConFocoEn(TControl* c) {
        c->SetFocus();
        EXPECT_TRUE(c->Focused()) << c->Name();
        return F()->Widget()->grab().toImage();
    }
    QRect EnLaVentana(const TControl* c) const {
        return {c->Widget()->mapTo(F()->Widget(), QPoint(0, 0)), c->Widget()->size()};
    }
    // The top of a radio button's ring, down the middle of its circle, with
    // the circle's inside above a checked button's dot.
    Linea Anillo(const QImage& ventana, const TControl* c) const {
        const QWidget* w = c->Widget();
        QStyleOptionButton opcion;
        opcion.initFrom(w);
        const QRect circulo = w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opcion, w);
        const QPoint arriba = w->mapTo(F()->Widget(), QPoint(circulo.center().x() + 1, circulo.top() - 1));
        return LineaEn(ventana, arriba.x(), arriba.y(), 3, 2);
    }
};

// On both dark palettes the frame of a focused field and of a focused
// button, and the ring of a focused radio button, read at 3:1 at least
// against what lies outside and inside them, and so does the ring of a
// radio button at rest against its group's background; on the light
// palette the colours are Fusion's own.
TEST_F(Foco, ElFocoSeVeEnLasPaletasOscuras) {
    const Contornos claros = ResolverContornos(QApplication::palette());
    EXPECT_EQ(claros.resaltado, QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(claros.ventana, QApplication::palette().color(QPalette::Window));
    for (const Oscura& o : kOscuras) {
        SCOPED_TRACE(o.nombre);
        Cambiar(PaletaDe(o));
        ASSERT_TRUE(EsPaletaOscura());
        std::vector<std::pair<const char*, Linea>> lineas;
        const QRect campo = EnLaVentana(F()->Edit1);
        lineas.emplace_back("field frame",
                            LineaEn(ConFocoEn(F()->Edit1), campo.center().x(), campo.top() - 1, 3, campo.height() / 2));
        const QRect boton = EnLaVentana(F()->BNuevosDatos);
        lineas.emplace_back("button frame",
                            LineaEn(ConFocoEn(F()->BNuevosDatos), boton.left() + 4, boton.top() - 1, 3, 2));
        const QImage radio = ConFocoEn(F()->RadioButton1);
        lineas.emplace_back("radio focus ring", Anillo(radio, F()->RadioButton1));
        for (const auto& [que, l] : lineas) {
            EXPECT_GE(Contraste(l.linea, l.fuera), ContrasteMinimoContorno) << Medida(que, l);
            EXPECT_GE(Contraste(l.linea, l.dentro), ContrasteMinimoContorno) << Medida(que, l);
            RecordProperty(std::string(o.nombre) + " " + que, Medida(que, l));
        }
        for (const TControl* c :
             {static_cast<const TControl*>(F()->RadioButton2), static_cast<const TControl*>(F()->RadioButtonKcal)}) {
            const Linea l = Anillo(radio, c);
            EXPECT_GE(Contraste(l.linea, l.fuera), ContrasteMinimoContorno) << c->Name() << " " << Medida("ring", l);
            RecordProperty(std::string(o.nombre) + " ring " + c->Name(), Medida("ring", l));
        }
    }
}

// The colours ResolverContornos gives Fusion follow Fusion's own formulas
// for its outlines (Colores.cpp), because Fusion's own focus frame is too
// faint to be seen on a dark palette: drawn by Fusion alone, with no
// colour of this layer's, it reads below 3:1 on both palettes. When this
// test fails, Fusion draws a frame that can be seen, and the colours, with
// the copy of its formulas, can go (see the workarounds in
// src/toolkit/README.md).
TEST(FallosDeQt, ElMarcoDeFocoDeFusionNoSeVeEnLasPaletasOscuras) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    for (const Oscura& o : kOscuras) {
        SCOPED_TRACE(o.nombre);
        QStyleOptionFrame opcion;
        opcion.rect = QRect(4, 4, 60, 20);
        opcion.palette = PaletaDe(o);
        opcion.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        opcion.lineWidth = 1;
        QImage imagen(68, 28, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(opcion.palette.color(QPalette::Window));
        {
            QPainter p(&imagen);
            fusion->drawPrimitive(QStyle::PE_FrameLineEdit, &opcion, &p);
        }
        const Linea l = LineaEn(imagen, 34, 3, 3, 10);
        EXPECT_LT(Contraste(l.linea, l.fuera), ContrasteMinimoContorno) << Medida("Fusion's own frame", l);
        RecordProperty(std::string(o.nombre) + " Fusion's own frame", Medida("frame", l));
    }
}

}  // namespace
