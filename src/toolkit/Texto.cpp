#include "Texto.h"

#include "Ansi.h"

QString DesdeAnsi(const std::string& texto) {
    QString r;
    r.reserve(static_cast<qsizetype>(texto.size()));
    for (char c : texto) r.append(QChar(static_cast<char16_t>(UnicodeDeAnsi(static_cast<unsigned char>(c)))));
    return r;
}

std::string HaciaAnsi(const QString& texto) {
    std::string r;
    r.reserve(static_cast<std::size_t>(texto.size()));
    for (QChar c : texto) r.push_back(static_cast<char>(AnsiDeUnicode(c.unicode()).value_or('?')));
    return r;
}

char CaracterAnsi(QChar c) { return static_cast<char>(AnsiDeUnicode(c.unicode()).value_or(0)); }
