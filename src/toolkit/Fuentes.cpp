#include "Fuentes.h"

#include "CaraDeMapa.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>

QFont FuenteQt(const TFontDef& fuente) {
    QFont f(QString::fromLatin1(fuente.Name));
    f.setPixelSize(fuente.Height < 0 ? -fuente.Height : fuente.Height);
    f.setBold((fuente.Style & fsBold) != 0);
    f.setItalic((fuente.Style & fsItalic) != 0);
    f.setUnderline((fuente.Style & fsUnderline) != 0);
    f.setStrikeOut((fuente.Style & fsStrikeOut) != 0);
    // The bitmap-era font's strikes are drawn without smoothing; bold and
    // italic are made from them (TrazoPara), so no other face stands in.
    // Every other face is smoothed as the desktop's font settings ask. Both
    // are said outright: a font that leaves it unsaid takes its window's,
    // the bitmap face's, when it is set on a control.
    f.setStyleStrategy(f.family() == QLatin1String("MS Sans Serif") ? QFont::NoAntialias : QFont::PreferDefault);
    return f;
}

void PrepararFuentes() {
    // In a locale of its own: Qt sets the program's while this runs.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c) uselocale(c);
    FcInit();
    if (c) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(c);
    }
}

void RegistrarFuentes() {
    if (!RegistrarCaraDeMapa())
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
}
