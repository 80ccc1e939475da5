// The Windows-1252 code page, which every text of the program uses.
#pragma once

#include <optional>

// The character a byte stands for. The five bytes the code page leaves
// undefined stand for the control characters of the same number, as the
// system's own conversion has them.
char32_t UnicodeDeAnsi(unsigned char byte);

// The byte of a character, if the code page holds it.
std::optional<unsigned char> AnsiDeUnicode(char32_t caracter);
