// No caption is clipped or runs into its neighbour, in any of the six
// layouts, with the fonts the window asks for, on screens from 100 % to
// 200 %.
#include "Entorno.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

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

// Mode button, then unit button, for each layout.
const std::vector<std::pair<const char*, const char*>> kDisposiciones = {
    {"RadioButton1", "RadioButtoncal"}, {"RadioButton1", "RadioButtonKcal"},   {"RadioButton2", "RadioButtonW"},
    {"RadioButton2", "RadioButtonKW"},  {"RadioButton3", "RadioButtonJulios"}, {"RadioButton3", "RadioButtonKwh"},
};

TEST_P(TextosCabenEscalados, EnLasSeisDisposiciones) {
    const double ratio = GetParam();
    Activar();
    ComprobarQueCaben(F());
    if (ratio != 1) ComprobarTintaEscalada(F(), ratio);
    for (const auto& [modo, unidad] : kDisposiciones) {
        SCOPED_TRACE(std::string(modo) + " " + unidad);
        Clic(modo);
        Clic(unidad);
        ComprobarQueCaben(F());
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
