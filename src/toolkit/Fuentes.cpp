#include "Fuentes.h"

#include "CaraDeMapa.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>

QFont FuenteQt(const TFontDef& fuente) {
    QString familia = QString::fromLatin1(fuente.Name);
    int px = fuente.Height < 0 ? -fuente.Height : fuente.Height;
    // The bitmap face's name, where the face is missing, gives the face that
    // stands in for it.
    const bool nombraLaCara = familia == QLatin1String(kFamiliaDeMapa);
    const bool deMapa = nombraLaCara && HayCaraDeMapa();
    if (nombraLaCara && !deMapa) {
        familia = QString::fromLatin1(kCaraSustituta);
        px = TamanoSustituto(px);
    }
    QFont f(familia);
    f.setPixelSize(px);
    f.setBold((fuente.Style & fsBold) != 0);
    f.setItalic((fuente.Style & fsItalic) != 0);
    f.setUnderline((fuente.Style & fsUnderline) != 0);
    f.setStrikeOut((fuente.Style & fsStrikeOut) != 0);
    // The bitmap face's strikes are drawn without smoothing; bold and italic
    // are made from them (TrazoPara), so no other face stands in. Every
    // other face, the one standing in for it included, is smoothed as the
    // desktop's font settings ask. Both are said outright: a font that
    // leaves it unsaid takes its window's, the bitmap face's, when it is set
    // on a control.
    f.setStyleStrategy(deMapa ? QFont::NoAntialias : QFont::PreferDefault);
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
    // A font that names the bitmap face outside FuenteQt gets the face that
    // stands in for it, when it is missing.
    if (!RegistrarCaraDeMapa())
        QFont::insertSubstitutions(QString::fromLatin1(kFamiliaDeMapa),
                                   {QString::fromLatin1(kCaraSustituta), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
}
