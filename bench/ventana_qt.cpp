// The floor for the program's start-up: a bare Qt 6 window, titled "Brasol",
// with the same 47 widgets as the main window (kind, place, size, caption,
// face, shown or hidden), made with nothing but Qt Widgets: no window layer,
// no fonts registered, no translations, no pictures decoded (a picture is a
// label holding a plain pixmap of its size). bench_arranque starts it beside
// the program; closing it through its close box ends it.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QWidget>

#include <vector>

namespace {

enum Clase { Rotulo, Radio, Grupo, Edicion, Boton, Barra, Imagen, Marco };
enum Cara { kSans, kCursiva, kComic };

struct Control {
    Clase clase;
    int padre;  // the row of the group it stands in, or -1 for the window
    QRect caja;
    const char16_t* texto;
    Cara cara;
    bool visible;
};

// The main window's widgets, in the order the program creates them.
const Control kControles[] = {
    {Imagen, -1, {8, 8, 449, 49}, u"", kSans, true},
    {Rotulo, -1, {16, 16, 43, 23}, u"Brasol", kComic, true},
    {Rotulo, -1, {400, 16, 10, 13}, u"[i]", kCursiva, true},
    {Imagen, -1, {416, 16, 33, 33}, u"", kSans, true},
    {Rotulo, -1, {8, 64, 142, 13}, u"Estado Introducci\u00F3n de datos:", kSans, true},
    {Rotulo, -1, {152, 64, 6, 13}, u"[]", kSans, true},
    {Barra, -1, {8, 80, 449, 9}, u"", kSans, true},
    {Grupo, -1, {8, 104, 193, 105}, u"Datos de partida", kSans, true},
    {Radio, -1, {16, 128, 177, 17}, u"Resistencia Intensidad y Tiempo", kSans, true},
    {Radio, -1, {16, 152, 113, 17}, u"Potencia y Tiempo", kSans, true},
    {Radio, -1, {16, 176, 113, 17}, u"Energ\u00EDa", kSans, true},
    {Grupo, -1, {208, 104, 105, 49}, u"Unidad Energ\u00EDa", kSans, false},
    {Radio, 11, {8, 24, 41, 17}, u"J", kSans, true},
    {Radio, 11, {48, 24, 49, 17}, u"KWh", kSans, true},
    {Grupo, -1, {208, 160, 105, 49}, u"Unidad Potencia", kSans, false},
    {Radio, 14, {8, 24, 41, 17}, u"W", kSans, true},
    {Radio, 14, {48, 24, 41, 17}, u"KW", kSans, true},
    {Grupo, -1, {320, 104, 137, 49}, u"Unidad Calor", kSans, true},
    {Radio, 17, {8, 24, 65, 17}, u"calor\u00EDas", kSans, true},
    {Radio, 17, {72, 24, 41, 17}, u"Kcal", kSans, true},
    {Grupo, -1, {320, 160, 137, 49}, u"Unidad Tiempo", kSans, true},
    {Radio, 20, {8, 24, 41, 17}, u"seg", kSans, true},
    {Radio, 20, {72, 24, 49, 17}, u"horas", kSans, true},
    {Rotulo, -1, {8, 224, 154, 23}, u"Resistencia(R) [Ohms]:", kComic, true},
    {Edicion, -1, {192, 224, 145, 31}, u"", kComic, true},
    {Imagen, -1, {344, 224, 33, 33}, u"", kSans, true},
    {Rotulo, -1, {8, 264, 118, 23}, u"Intensidad(I) [A]:", kComic, true},
    {Edicion, -1, {192, 264, 145, 31}, u"", kComic, true},
    {Imagen, -1, {344, 264, 33, 33}, u"", kSans, true},
    {Rotulo, -1, {8, 304, 109, 23}, u"Tiempo(t) [seg]:", kComic, true},
    {Edicion, -1, {192, 304, 145, 31}, u"", kComic, true},
    {Imagen, -1, {344, 304, 33, 33}, u"", kSans, true},
    {Imagen, -1, {8, 352, 161, 57}, u"", kSans, true},
    {Imagen, -1, {16, 368, 137, 25}, u"", kSans, true},
    {Imagen, -1, {16, 368, 145, 25}, u"", kSans, false},
    {Imagen, -1, {16, 368, 105, 25}, u"", kSans, false},
    {Imagen, -1, {16, 368, 105, 25}, u"", kSans, false},
    {Imagen, -1, {16, 368, 89, 25}, u"", kSans, false},
    {Imagen, -1, {16, 368, 89, 25}, u"", kSans, false},
    {Rotulo, -1, {8, 424, 98, 23}, u"Calor(Q) [cal]:", kComic, true},
    {Rotulo, -1, {192, 424, 11, 23}, u"[]", kComic, true},
    {Imagen, -1, {8, 464, 33, 33}, u"", kSans, true},
    {Rotulo, -1, {48, 472, 282, 13}, u"ENTER para pasar al siguiente campo de edici\u00F3n/ESC Salir", kSans, true},
    {Marco, -1, {8, 496, 449, 9}, u"", kSans, true},
    {Imagen, -1, {8, 512, 97, 25}, u"", kSans, true},
    {Boton, -1, {296, 512, 91, 25}, u"&Nuevos Datos", kSans, true},
    {Boton, -1, {392, 512, 65, 25}, u"&Salir/ESC", kSans, true},
};

QFont Fuente(Cara cara) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    if (cara == kCursiva) f.setItalic(true);
    if (cara == kComic) {
        f = QFont(QStringLiteral("Comic Sans MS"));
        f.setPixelSize(16);
        f.setBold(true);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Brasol"));
    ventana.setFixedSize(466, 541);
    std::vector<QWidget*> hechos;
    for (const Control& c : kControles) {
        QWidget* padre = c.padre < 0 ? &ventana : hechos[static_cast<std::size_t>(c.padre)];
        const QString texto = QString::fromUtf16(c.texto);
        QWidget* w = nullptr;
        switch (c.clase) {
        case Rotulo: w = new QLabel(texto, padre); break;
        case Radio: w = new QRadioButton(texto, padre); break;
        case Grupo: w = new QGroupBox(texto, padre); break;
        case Edicion: w = new QLineEdit(padre); break;
        case Boton: w = new QPushButton(texto, padre); break;
        case Barra: w = new QProgressBar(padre); break;
        case Marco: w = new QWidget(padre); break;
        case Imagen: {
            auto* l = new QLabel(padre);
            QPixmap p(c.caja.size());
            p.fill(Qt::darkCyan);
            l->setPixmap(p);
            w = l;
            break;
        }
        }
        w->setFont(Fuente(c.cara));
        w->setGeometry(c.caja);
        w->setVisible(c.visible);
        hechos.push_back(w);
    }
    ventana.show();
    return QApplication::exec();
}
