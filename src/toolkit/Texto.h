// The one place where text crosses between the program (8-bit Windows-1252)
// and Qt (Unicode).
#pragma once

#include <QString>
#include <string>

QString DesdeAnsi(const std::string& texto);
// Characters that Windows-1252 cannot hold become '?'.
std::string HaciaAnsi(const QString& texto);
// One character typed, as the program's key handlers see it; 0 when the
// character has no Windows-1252 code.
char CaracterAnsi(QChar c);
