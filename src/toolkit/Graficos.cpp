#include "Graficos.h"

#include "Excepciones.h"
#include "Imagenes.h"
#include "Recursos.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QPixmap>

QColor ResolverColor(TColor color) {
    const QPalette paleta = QApplication::palette();
    switch (color) {
    case clBtnFace: return paleta.color(QPalette::Window);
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

QFont FuenteQt(const TFontDef& fuente) {
    QFont f(QString::fromLatin1(fuente.Name));
    f.setPixelSize(fuente.Height < 0 ? -fuente.Height : fuente.Height);
    f.setBold((fuente.Style & fsBold) != 0);
    f.setItalic((fuente.Style & fsItalic) != 0);
    f.setUnderline((fuente.Style & fsUnderline) != 0);
    f.setStrikeOut((fuente.Style & fsStrikeOut) != 0);
    // The bitmap-era font has hand-drawn strikes for the regular face only,
    // which look right without smoothing. Its other faces come from the
    // outlines, which Qt can embolden or slant.
    if (f.family() == QLatin1String("MS Sans Serif"))
        f.setStyleStrategy(fuente.Style & (fsBold | fsItalic) ? QFont::ForceOutline : QFont::NoAntialias);
    return f;
}

void RegistrarFuentes() {
    // Debian's fonts-wine keeps its faces outside fontconfig's folders.
    static const char* const kSansSerif[] = {
        "/usr/share/wine/fonts/ms_sans_serif.ttf",
        "/usr/share/fonts/truetype/wine/ms_sans_serif.ttf",
    };
    bool cargada = false;
    for (const char* ruta : kSansSerif) {
        if (QFile::exists(QString::fromLatin1(ruta)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(ruta)) >= 0) {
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

QImage TJPEGImage::Cargar(const char* recurso) {
    auto datos = Recurso(recurso);
    if (datos.empty()) throw Exception(std::string("Missing picture ") + recurso);
    return DecodificarJpeg(datos);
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
