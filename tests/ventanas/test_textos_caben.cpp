// No caption is clipped or runs into its neighbour, in any of the six
// layouts, with the fonts the window asks for, on screens from 100 % to
// 200 %: in the bitmap face, and, with --sin-cara-de-mapa (the test
// ventanas.sin_cara_de_mapa), in the face that stands in for it.
#include "Entorno.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using TextosCaben = VentanaPrincipal;

class TextosCabenEscalados : public VentanaPrincipal, public ::testing::WithParamInterface<double> {};

int Derecha(const TControl* c) { return c->Left() + c->Width(); }

int AnchoTexto(const QWidget* w, const QString& texto) { return QFontMetrics(w->font()).horizontalAdvance(texto); }

const TLabel* EtiquetaDeEstado(const TFormBrasol* f) {
    for (const TControl* c : f->Controls())
        if (auto* l = dynamic_cast<const TLabel*>(c); l && l->Name().empty()) return l;
    return nullptr;
}

void ComprobarQueCaben(const TFormBrasol* f) {
    const TLabel* estado = EtiquetaDeEstado(f);
    ASSERT_NE(estado, nullptr);
    EXPECT_LE(Derecha(estado), f->LabelBar->Left()) << "the status caption runs into the percentage";

    for (const TLabel* l : {f->Label1, f->Label2, f->Label3}) {
        if (l->Showing()) {
            EXPECT_LT(Derecha(l), f->Edit1->Left()) << l->Caption() << " reaches the field";
        }
    }
    EXPECT_LT(Derecha(f->Label4), f->LabelResultado->Left()) << f->Label4->Caption();
    EXPECT_LE(Derecha(f->Label5), f->Width());

    // A radio button shows its circle and its whole caption.
    for (const TControl* c : f->Controls()) {
        std::vector<const TControl*> todos{c};
        if (auto* w = dynamic_cast<const TWinControl*>(c))
            for (const TControl* h : w->Controls()) todos.push_back(h);
        for (const TControl* t : todos) {
            if (!t->Showing()) continue;
            if (auto* r = qobject_cast<const QRadioButton*>(t->Widget())) {
                QStyleOptionButton op;
                op.initFrom(r);
                const int circulo = r->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &op, r) +
                                    r->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &op, r);
                EXPECT_LE(circulo + AnchoTexto(r, r->text()), r->width()) << t->Name() << " is clipped";
            } else if (auto* b = qobject_cast<const QPushButton*>(t->Widget())) {
                EXPECT_LT(AnchoTexto(b, b->text().remove(QLatin1Char('&'))) + 8, b->width()) << t->Name();
            } else if (auto* g = qobject_cast<const QGroupBox*>(t->Widget())) {
                EXPECT_LT(AnchoTexto(g, g->title()) + 16, g->width()) << t->Name();
            }
        }
    }
}

// Where the style starts a radio button's caption, in the button's
// coordinates.
int InicioDelTexto(const TControl* c) {
    const auto* r = static_cast<const QRadioButton*>(c->Widget());
    QStyleOptionButton op;
    op.initFrom(r);
    op.text = r->text();
    return r->style()->subElementRect(QStyle::SE_RadioButtonContents, &op, r).left();
}

// On a scaled screen every caption is drawn whole: what a label or a radio
// button draws is its drawing at 100 % enlarged by the ratio, within two
// pixels, so nothing was cut at the control's edge. A radio button's
// caption is measured from where the style starts it, which a scaled
// screen may put between two device pixels: the caption starts on the
// whole pixel at or before it, as every bitmap caption does.
void ComprobarTintaEscalada(const TWinControl* contenedor, double ratio) {
    for (const TControl* c : contenedor->Controls()) {
        if (!c->Showing()) continue;
        if (auto* w = dynamic_cast<const TWinControl*>(c)) ComprobarTintaEscalada(w, ratio);
        const auto* l = dynamic_cast<const TLabel*>(c);
        const bool radio = dynamic_cast<const TRadioButton*>(c) != nullptr;
        if (!(l && !l->Caption().empty()) && !radio) continue;
        const QRect base = Tinta(c, 1);
        const QRect escalada = Tinta(c, ratio);
        if (radio) {
            const int inicio = InicioDelTexto(c);
            const double inicioEscalado = std::floor(inicio * ratio);
            EXPECT_NEAR(escalada.left(), base.left() * ratio, 2) << c->Name() << " at " << ratio;
            EXPECT_NEAR(escalada.right() + 1 - inicioEscalado, (base.right() + 1 - inicio) * ratio, 2)
                << c->Name() << " at " << ratio << ", its caption from x = " << inicio;
        } else {
            EXPECT_NEAR(escalada.width(), base.width() * ratio, 2) << c->Name() << " at " << ratio;
        }
        EXPECT_NEAR(escalada.height(), base.height() * ratio, 2) << c->Name() << " at " << ratio;
    }
}

// The columns that a control's caption inks when the style draws it alone
// from the left of a box wide enough for it, on a screen of that ratio, in
// device pixels: the first and the one past the last.
std::pair<int, int> ColumnasDelTexto(const QWidget* w, const QString& texto, double ratio) {
    const QRect caja(0, 0, w->width() + 400, w->height());
    QImage imagen(QSize(qCeil(caja.width() * ratio), qCeil(caja.height() * ratio)),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(ratio);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setFont(w->font());
        w->style()->drawItemText(&p, caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, w->palette(), true,
                                 texto, QPalette::WindowText);
    }
    int primera = imagen.width(), ultima = -1;
    for (int x = 0; x < imagen.width(); ++x)
        for (int y = 0; y < imagen.height(); ++y)
            if (qAlpha(imagen.pixel(x, y)) >= 128) {
                primera = std::min(primera, x);
                ultima = x;
                break;
            }
    return {primera, ultima + 1};
}

// Every caption of a window, at that ratio, drawn whole within the part of
// its control that the caption has: a label's own width, the room right of
// a radio button's circle, a button's face within its frame, a group box's
// top edge within its corners. Its ink is measured as the style draws it,
// in the face the control has (the bitmap face's strikes, or the face that
// stands in for it).
void ComprobarQueCabenA(const TWinControl* contenedor, double ratio) {
    for (const TControl* c : contenedor->Controls()) {
        const QWidget* w = c->Widget();
        if (!w->isVisibleTo(w->window())) continue;
        if (auto* hijo = dynamic_cast<const TWinControl*>(c)) ComprobarQueCabenA(hijo, ratio);
        QString texto;
        double desde = 0, hasta = w->width();  // the caption's room, in the control's pixels
        bool centrado = false;
        if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull()) {
            texto = l->text();
        } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
            texto = r->text();
            QStyleOptionButton op;
            op.initFrom(r);
            desde = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &op, r).left();
        } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
            texto = b->text();
            desde = 4;
            hasta = w->width() - 4;
            centrado = true;
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            texto = g->title();
            desde = 8;
            hasta = w->width() - 8;
        }
        if (texto.isEmpty()) continue;
        const auto [primera, pasada] = ColumnasDelTexto(w, texto, ratio);
        const std::string que = c->Name() + " \"" + texto.toStdString() + "\" at " + std::to_string(ratio);
        ASSERT_LT(primera, pasada) << que << ": no ink";
        // Within a pixel at 100 %, enlarged by the ratio: the bitmap face's
        // italic leans a column past the caption's width.
        const double sitio = std::ceil((hasta - desde + 1) * ratio);
        if (centrado) {
            EXPECT_LE(pasada - primera, sitio) << que;
        } else {
            EXPECT_GE(primera, 0) << que;
            EXPECT_LE(pasada, sitio) << que << ": " << pasada << " device pixels in " << sitio;
        }
    }
}

// Mode button, then unit button, for each layout.
const std::vector<std::pair<const char*, const char*>> kDisposiciones = {
    {"RadioButton1", "RadioButtoncal"}, {"RadioButton1", "RadioButtonKcal"},   {"RadioButton2", "RadioButtonW"},
    {"RadioButton2", "RadioButtonKW"},  {"RadioButton3", "RadioButtonJulios"}, {"RadioButton3", "RadioButtonKwh"},
};

TEST_P(TextosCabenEscalados, EnLasSeisDisposiciones) {
    const double ratio = GetParam();
    Activar();
    ComprobarQueCaben(F());
    ComprobarQueCabenA(F(), ratio);
    ComprobarQueCabenA(FormAcercaDe, ratio);
    if (ratio != 1) ComprobarTintaEscalada(F(), ratio);
    for (const auto& [modo, unidad] : kDisposiciones) {
        SCOPED_TRACE(std::string(modo) + " " + unidad);
        Clic(modo);
        Clic(unidad);
        ComprobarQueCaben(F());
        ComprobarQueCabenA(F(), ratio);
        if (ratio != 1) ComprobarTintaEscalada(F(), ratio);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, TextosCabenEscalados, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0));

TEST_F(TextosCaben, ElResultadoMasLargoCabeEnLaVentana) {
    Activar();
    F()->LabelResultado->SetCaption("-1.79769E308 Kcal");
    EXPECT_LE(Derecha(F()->LabelResultado), F()->Width());
    EXPECT_EQ(F()->LabelResultado->Left(), 192);
}

}  // namespace
