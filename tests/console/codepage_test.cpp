// Code pages: their tables, the program's choice and the user's, the
// conversions from C, and what typed characters become in each.
#include <cellkit/console.h>
#include <cellkit/constants.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cellkit/codepage.hpp>
#include <string>
#include <vector>

#include "support/console_screen.hpp"
#include "terminal/input/keys.hpp"

namespace cellkit {
namespace {

using console::terminal::Input;
using console::terminal::KeyDecoder;

const auto& pages = codepage::supported;

// Tables.

TEST(CodePage, TheLowerHalfIsAlikeInEveryPageAndNoGlyphIsAControl) {
    for (const int page : pages) {
        const auto& t = codepage::to_unicode(page);
        for (int c = 0; c < 256; ++c) {
            if (c < 0x80) {
                EXPECT_EQ(t[c], codepage::to_unicode(437)[c]) << page << " " << c;
            }
            EXPECT_FALSE(t[c] < 0x20 || (t[c] >= 0x7F && t[c] < 0xA0)) << page << " " << c;
        }
    }
}

// A window's frame, and the blocks of a progress bar, look the same in
// every code page.
TEST(CodePage, TheFrameAndTheBlocksAreAlikeInEveryPage) {
    const int codes[] = {FRAME_HORIZONTAL,
                         FRAME_VERTICAL,
                         FRAME_TOP_LEFT,
                         FRAME_TOP_RIGHT,
                         FRAME_BOTTOM_LEFT,
                         FRAME_BOTTOM_RIGHT,
                         0xB0,
                         0xB1,
                         0xB2,
                         0xDB,
                         0xDC,
                         0xDF};
    for (const int page : pages)
        for (const int c : codes)
            EXPECT_EQ(codepage::to_unicode(page)[c], codepage::to_unicode(437)[c])
                << page << " " << c;
}

TEST(CodePage, EveryGlyphLeadsBackToItsCodeOrToTheUpperOfTwo) {
    for (const int page : pages) {
        const auto& t = codepage::to_unicode(page);
        for (int c = 1; c < 256; ++c) {
            const auto back = codepage::from_unicode(page, t[c]);
            ASSERT_TRUE(back) << page << " " << c;
            if (*back == c) continue;
            // A character there twice: the code from 0x80 on, with the same glyph.
            EXPECT_LT(c, 0x80) << page << " " << c;
            EXPECT_GE(*back, 0x80) << page << " " << c;
            EXPECT_EQ(t[*back], t[c]) << page << " " << c;
        }
    }
}

TEST(CodePage, KnownCharactersAndTheirCodes) {
    struct Case {
        int page;
        char32_t u;
        int code;  // -1: none
    };
    const Case cases[] = {
        {437, U'É', 0x90},      {850, U'É', 0x90}, {852, U'É', 0x90}, {866, U'É', -1},
        {437, U'Ł', -1},        {850, U'Ł', -1},   {852, U'Ł', 0x9D}, {852, U'ł', 0x88},
        {852, U'ą', 0xA5},      {852, U'ž', 0xA7}, {850, U'ø', 0x9B}, {850, U'ı', 0xD5},
        {850, U'¶', 0xF4},      {437, U'¶', 0x14}, {850, U'§', 0xF5}, {852, U'§', 0xF5},
        {866, U'§', 0x15},      {866, U'А', 0x80}, {866, U'я', 0xEF}, {866, U'Ё', 0xF0},
        {866, U'№', 0xFC},      {437, U'☺', 0x01}, {852, U'─', 0xC4}, {866, U'╬', 0xCE},
        {850, U'\u00A0', 0xFF}, {437, U' ', 0x20}, {437, U'€', -1},   {866, U'\U0001F600', -1},
    };
    for (const Case& c : cases) {
        const auto got = codepage::from_unicode(c.page, c.u);
        EXPECT_EQ(got ? int{*got} : -1, c.code) << c.page << " U+" << std::hex << uint32_t(c.u);
        if (c.code >= 0x80) {
            EXPECT_EQ(codepage::to_unicode(c.page)[static_cast<std::size_t>(c.code)], c.u);
        }
    }
    // Look-alikes: the code of the glyph they look like, where the page has it.
    const Case alikes[] = {
        {437, U'β', 0xE1}, {850, U'β', 0xE1}, {866, U'β', -1},        {437, U'μ', 0xE6},
        {850, U'μ', 0xE6}, {852, U'μ', -1},   {437, U'\u2126', 0xEA}, {852, U'\u2126', -1},
        {437, U'▶', 0x10}, {866, U'◀', 0x11},
    };
    for (const Case& c : alikes) {
        const auto got = codepage::from_unicode(c.page, c.u);
        EXPECT_EQ(got ? int{*got} : -1, c.code) << c.page << " U+" << std::hex << uint32_t(c.u);
    }
}

TEST(CodePage, OnlyTheSupportedNumbersParse) {
    struct Case {
        const char* text;
        int page;  // 0: refused
    };
    const Case cases[] = {
        {"437", 437}, {"850", 850}, {"852", 852}, {"866", 866}, {"0852", 852}, {nullptr, 0},
        {"", 0},      {"85", 0},    {"1252", 0},  {"852 ", 0},  {" 852", 0},   {"cp852", 0},
        {"-437", 0},  {"+437", 0},  {"99999", 0}, {"8520", 0},  {"0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codepage::parse(c.text).value_or(0), c.page) << (c.text ? c.text : "null");
    EXPECT_TRUE(codepage::is_supported(852));
    EXPECT_FALSE(codepage::is_supported(1252));
}

// The program's choice, the user's, and the C conversions.

class CodePageCalls : public test::ConsoleTest {
protected:
    void TearDown() override {
        unsetenv("CELLKIT_CODEPAGE");
        console::reset();
        ConsoleTest::TearDown();
    }
};

TEST_F(CodePageCalls, TheProgramChoosesASupportedPageAndIsRefusedAnother) {
    EXPECT_EQ(console_codepage(), 437);
    for (const int refused : {0, -1, 437 + 65536, 1252, 65001, 437 * 2}) {
        EXPECT_EQ(console_set_codepage(refused), 0) << refused;
        EXPECT_EQ(console_codepage(), 437) << "unchanged by " << refused;
    }
    for (const int page : pages) {
        EXPECT_EQ(console_set_codepage(page), 1);
        EXPECT_EQ(console_codepage(), page);
        EXPECT_EQ(console::current_frame().codepage, page);
    }
}

TEST_F(CodePageCalls, TheUsersChoiceIsTheStartAndTheProgramsOverridesIt) {
    setenv("CELLKIT_CODEPAGE", "852", 1);
    console::reset();
    EXPECT_EQ(console_codepage(), 852);
    EXPECT_EQ(console_set_codepage(866), 1);
    EXPECT_EQ(console_codepage(), 866);
    for (const char* refused : {"1252", "cp852", ""}) {
        setenv("CELLKIT_CODEPAGE", refused, 1);
        console::reset();
        EXPECT_EQ(console_codepage(), 437) << refused;
    }
}

TEST_F(CodePageCalls, ThePicturesAndTheFramesShowTheBytesInTheChosenPage) {
    cputs("\x9D\x88\xA5");
    EXPECT_EQ(test::text(1, 1, 3), "¥êÑ");
    console_set_codepage(852);
    EXPECT_EQ(test::text(1, 1, 3), "Łłą");
    console_set_codepage(866);
    EXPECT_EQ(test::text(1, 1, 3), "ЭИе");
    term->key('x');
    EXPECT_EQ(getch(), 'x') << "the frame of the read";
    ASSERT_FALSE(term->frames().empty());
    EXPECT_EQ(term->frames().back().codepage, 866);
}

// One conversion into the screen's code page, and what it gives.
struct FromCase {
    int page;
    const char* utf8;
    std::size_t size;     // of out
    std::string want;     // what out holds, without the terminating 0
    std::size_t result;   // returned
    std::size_t missing;  // *unconverted
};

TEST_F(CodePageCalls, FromUtf8IntoEachPage) {
    const FromCase cases[] = {
        {437, "Émile", 16, "\x90mile", 5, 0},
        {850, "Émile", 16, "\x90mile", 5, 0},
        {866, "Émile", 16, "?mile", 5, 1},
        {852, "Łódź", 16,
         "\x9D\xA2"
         "d\xAB",
         4, 0},
        {437, "Łódź", 16,
         "?\xA2"
         "d?",
         4, 2},
        {866, "Привет", 16, "\x8F\xE0\xA8\xA2\xA5\xE2", 6, 0},
        {437, "a\tb\r\n\x1b\x7f", 16, "a\tb\r\n\x1b\x7f", 7, 0},
        {437, "☺─€😀", 16, "\x01\xC4??", 4, 2},
        {437, "", 16, "", 0, 0},
        // Invalid UTF-8, one '?' a maximal subpart: each stray byte, a
        // sequence cut short (by the end or by a byte that cannot go on, a
        // lead byte included), and each byte of an overlong form, a
        // surrogate, a code point past U+10FFFF or the old 5-byte form.
        {437,
         "a\xFF"
         "b\x80"
         "c",
         16, "a?b?c", 5, 2},
        {437, "\xC3", 16, "?", 1, 1},
        {437, "\xE2\x82", 16, "?", 1, 1},
        {437, "\xE2\x82x", 16, "?x", 2, 1},
        {437, "\xC0\xAF", 16, "??", 2, 2},
        {437, "\xE0\x80\x80", 16, "???", 3, 3},
        {437, "\xED\xA0\x80", 16, "???", 3, 3},
        {437, "\xF4\x90\x80\x80", 16, "????", 4, 4},
        {437, "\xF0\x9F\x98", 16, "?", 1, 1},
        {437, "\xF0\x9F\x98x", 16, "?x", 2, 1},
        {437, "\xC3\xC3\x89", 16, "?\x90", 2, 1},
        {437, "\xE0\x9F\x80", 16, "???", 3, 3},
        {437, "\xF8\x88\x80\x80\x80", 16, "?????", 5, 5},
        // A short out: the first codes and a 0, the whole length returned.
        {437, "Émile", 3, "\x90m", 5, 0},
        {437, "Émile", 1, "", 5, 0},
        {437, "Émile", 6, "\x90mile", 5, 0},
        {437, "Émile", 5, "\x90mil", 5, 0},
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " \"" << c.utf8 << "\" size " << c.size);
        console_set_codepage(c.page);
        std::vector<char> out(c.size + 8, '#');  // '#' past the end shows a write there
        std::size_t missing = 99;
        EXPECT_EQ(console_from_utf8(out.data(), c.size, c.utf8, &missing), c.result);
        EXPECT_EQ(std::string(out.data()), c.want);
        EXPECT_EQ(missing, c.missing);
        for (std::size_t i = c.want.size() + 1; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << i;
    }
}

TEST_F(CodePageCalls, FromUtf8MeasuresWithoutABufferAndTakesNullAsEmpty) {
    EXPECT_EQ(console_from_utf8(nullptr, 0, "Émile", nullptr), 5u);
    char out[4] = "xyz";
    std::size_t missing = 99;
    EXPECT_EQ(console_from_utf8(out, sizeof out, nullptr, &missing), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(missing, 0u);
}

struct ToCase {
    int page;
    const char* text;
    std::size_t size;
    std::string want;
    std::size_t result;
};

TEST_F(CodePageCalls, ToUtf8FromEachPage) {
    const ToCase cases[] = {
        {437, "\x90mile", 16, "Émile", 6},
        {852,
         "\x9D\xA2"
         "d\xAB",
         16, "Łódź", 7},
        {866, "\x8F\xE0\xA8\xA2\xA5\xE2", 32, "Привет", 12},
        {437, "\x9D", 16, "¥", 2},
        {852, "\xC4\xB3", 16, "─│", 6},
        {437, "a\x01\n\x1b\x7f", 16, "a\x01\n\x1b\x7f", 5},
        {437, "", 16, "", 0},
        // A short out ends at the last whole character that fits.
        {437, "\x90mile", 2, "", 6},
        {437, "\x90mile", 3, "É", 6},
        {437, "\x90mile", 4, "Ém", 6},
        {852,
         "a\xC4"
         "b",
         4, "a", 5},
        {852,
         "a\xC4"
         "b",
         5, "a─", 5},
        {852,
         "a\xC4"
         "b",
         6, "a─b", 5},
        {437, "\x90mile", 1, "", 6},
    };
    for (const ToCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " size " << c.size << " want " << c.want);
        console_set_codepage(c.page);
        std::vector<char> out(c.size + 8, '#');
        EXPECT_EQ(console_to_utf8(out.data(), c.size, c.text), c.result);
        EXPECT_EQ(std::string(out.data()), c.want);
        for (std::size_t i = c.want.size() + 1; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << i;
    }
    EXPECT_EQ(console_to_utf8(nullptr, 0, "\x90mile"), 6u);
    char out[2] = "x";
    EXPECT_EQ(console_to_utf8(out, sizeof out, nullptr), 0u);
    EXPECT_EQ(out[0], '\0');
}

TEST_F(CodePageCalls, EveryCodeGoesToUtf8AndBackInEveryPage) {
    for (const int page : pages) {
        console_set_codepage(page);
        for (int c = 1; c < 256; ++c) {
            const char text[2] = {static_cast<char>(c), '\0'};
            char utf8[8], back[4];
            ASSERT_LT(console_to_utf8(utf8, sizeof utf8, text), sizeof utf8);
            std::size_t missing = 99;
            EXPECT_EQ(console_from_utf8(back, sizeof back, utf8, &missing), 1u);
            EXPECT_EQ(static_cast<uint8_t>(back[0]), c) << page;
            EXPECT_EQ(missing, 0u);
        }
    }
}

// The C++ forms take any code page and views that may hold a 0.
TEST(CodePage, ConversionsForAnyPageOfViewsWithZeros) {
    using namespace std::string_view_literals;
    char out[8];
    std::size_t missing = 99;
    EXPECT_EQ(codepage::from_utf8(852, "\u0141\0x\u20ac"sv, out, sizeof out, &missing), 4u);
    EXPECT_EQ(std::string(out, 5), "\x9D\0x?\0"sv);
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(codepage::to_utf8(866, "\x80\0a"sv, out, sizeof out), 4u);
    EXPECT_EQ(std::string(out, 5), "\u0410\0a\0"sv);
    EXPECT_EQ(codepage::to_utf8(1252, "\x9D"sv, out, sizeof out), 2u) << "437 for another page";
    EXPECT_EQ(std::string(out), "\u00a5");
}

// A C program's greeting: converted from UTF-8 and shown.
TEST_F(CodePageCalls, AConvertedNameShowsAsTyped) {
    char name[32];
    ASSERT_EQ(console_from_utf8(name, sizeof name, "Émile Zoë Ångström", nullptr), 18u);
    cputs(name);
    EXPECT_EQ(test::text(1, 1, 18), "Émile Zoë Ångström");
    console_set_codepage(852);
    gotoxy(1, 2);
    ASSERT_EQ(console_from_utf8(name, sizeof name, "Łukasz Wałęsa", nullptr), 13u);
    cputs(name);
    EXPECT_EQ(test::text(2, 1, 13), "Łukasz Wałęsa");
}

// Typed characters in the decoder's code page.

struct TypedCase {
    const char* name;
    int page;
    std::vector<std::string> chunks;
    std::vector<Input> expected;
};

Input T(int code) { return Input{Input::Kind::key, {uint8_t(code), 0, console::KeyOrigin::text}}; }
Input P(int code) {
    Input in = T(code);
    in.key.pasted = true;
    return in;
}
Input U(char32_t u) { return Input{Input::Kind::unmappable, {}, static_cast<int>(u)}; }
Input PU(char32_t u) {  // the one bell a paste gives, marked as pasted like all it brings
    Input in = U(u);
    in.key.pasted = true;
    return in;
}

#define CSI "\x1b["

TEST(CodePageTyping, TypedCharactersBecomeCodesOfThePageOrRingOnce) {
    const TypedCase cases[] = {
        {"Ł in 852", 852, {"Ł"}, {T(0x9D)}},
        {"Ł in 437 rings", 437, {"Ł"}, {U(U'Ł')}},
        {"Ł split across reads", 852, {"\xC5", "\x81"}, {T(0x9D)}},
        {"Cyrillic in 866", 866, {"Жж"}, {T(0x86), T(0xA6)}},
        {"the same key, each page its code", 850, {"ø"}, {T(0x9B)}},
        {"by the kitty protocol", 852, {CSI "321u" CSI "8364u"}, {T(0x9D), U(U'€')}},
        {"each typed one rings", 437, {"ŁŁa"}, {U(U'Ł'), U(U'Ł'), T('a')}},
        {"a paste rings once", 437, {CSI "200~ŁaŁŁ€b" CSI "201~"}, {PU(U'Ł'), P('a'), P('b')}},
        {"and the next paste again",
         437,
         {CSI "200~Ł" CSI "201~" CSI "200~xŁ" CSI "201~"},
         {PU(U'Ł'), P('x'), PU(U'Ł')}},
        {"a paste in 852", 852, {CSI "200~Łódź" CSI "201~"}, {P(0x9D), P(0xA2), P('d'), P(0xAB)}},
        {"kitty's keys without a character never ring",
         437,
         {CSI "57358u"
              "z"},
         {T('z')}},
    };
    for (const TypedCase& c : cases) {
        KeyDecoder d;
        d.set_codepage(c.page);
        std::vector<Input> got;
        int64_t t = 1000;
        for (const auto& chunk : c.chunks) {
            d.feed(chunk, t);
            while (auto in = d.next(t, KeyDecoder::Held::decide).input) got.push_back(*in);
            t += 1;
        }
        t += 2000;  // past every wait: nothing held
        while (auto in = d.next(t, KeyDecoder::Held::decide).input) got.push_back(*in);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace cellkit
