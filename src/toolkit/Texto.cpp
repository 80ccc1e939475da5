#include "Texto.h"

#include <array>

namespace {

// Codes 0x80 to 0x9F; the five unassigned ones map to the C1 controls of the
// same number, as the system's own conversion does.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t UnicodeDe(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kAltos[c - 0x80u];
    return c;
}

int AnsiDe(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (unsigned i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

QString DesdeAnsi(const std::string& texto) {
    QString r;
    r.reserve(static_cast<qsizetype>(texto.size()));
    for (char c : texto) r.append(QChar(UnicodeDe(static_cast<unsigned char>(c))));
    return r;
}

std::string HaciaAnsi(const QString& texto) {
    std::string r;
    r.reserve(static_cast<std::size_t>(texto.size()));
    for (QChar c : texto) {
        int a = AnsiDe(c.unicode());
        r.push_back(a < 0 ? '?' : static_cast<char>(a));
    }
    return r;
}

char CaracterAnsi(QChar c) {
    int a = AnsiDe(c.unicode());
    return a < 0 ? '\0' : static_cast<char>(a);
}
