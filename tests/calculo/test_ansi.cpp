// The Windows-1252 table against the C library's own converter (glibc's
// iconv), both ways: every byte, and every character of the first planes.
#include "Ansi.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>

namespace {

// The five bytes the code page leaves undefined, which glibc refuses and the
// table maps to the control characters of the same number.
bool Indefinido(unsigned b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

class Iconv {
public:
    Iconv(const char* hacia, const char* desde) : cd_(iconv_open(hacia, desde)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Abierto() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `n` bytes; the number of bytes written, or nothing if refused.
    std::optional<std::size_t> Convertir(const void* entrada, std::size_t n, void* salida, std::size_t max) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* e = static_cast<char*>(const_cast<void*>(entrada));
        char* s = static_cast<char*>(salida);
        std::size_t quedan = n, libres = max;
        if (iconv(cd_, &e, &quedan, &s, &libres) == static_cast<std::size_t>(-1) || quedan != 0) return std::nullopt;
        return max - libres;
    }

private:
    iconv_t cd_;
};

TEST(Ansi, CadaByteComoIconv) {
    Iconv iconv("UTF-32LE", "WINDOWS-1252");
    ASSERT_TRUE(iconv.Abierto());
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<unsigned char>(b);
        std::uint32_t esperado = 0;
        const auto n = iconv.Convertir(&byte, 1, &esperado, sizeof esperado);
        if (Indefinido(b)) {
            EXPECT_FALSE(n.has_value());
            EXPECT_EQ(UnicodeDeAnsi(byte), char32_t{b});
        } else {
            ASSERT_EQ(n, sizeof esperado);
            EXPECT_EQ(UnicodeDeAnsi(byte), char32_t{esperado});
        }
        EXPECT_EQ(AnsiDeUnicode(UnicodeDeAnsi(byte)), byte);
    }
}

TEST(Ansi, CadaCaracterComoIconv) {
    Iconv iconv("WINDOWS-1252", "UTF-32LE");
    ASSERT_TRUE(iconv.Abierto());
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;  // surrogates are no characters
        unsigned char byte = 0;
        const auto n = iconv.Convertir(&c, sizeof c, &byte, 1);
        const std::optional<unsigned char> esperado =
            n ? std::optional<unsigned char>(byte)
              : (Indefinido(c) ? std::optional<unsigned char>(static_cast<unsigned char>(c)) : std::nullopt);
        ASSERT_EQ(AnsiDeUnicode(char32_t{c}), esperado) << "U+" << std::hex << c;
    }
}

}  // namespace
