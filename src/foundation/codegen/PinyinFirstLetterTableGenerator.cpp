// Writes the source of the first-letter table: for each character from U+4E00 to U+9FA5, the first letter
// of the pinyin that ICU's transform gives it. Run by the build; the output is never edited by hand.
//
// Usage: PinyinFirstLetterTableGenerator <output.cpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <unicode/translit.h>
#include <unicode/uversion.h>

#include "foundation/PinyinTransform.h"

namespace {

constexpr UChar32 kFirstCharacter = 0x4E00;
constexpr UChar32 kLastCharacter = 0x9FA5;
constexpr int kLettersPerLine = 100;

// ICU has no reading for these ten. Eight are compound unit characters read as their two syllables; 桛 is
// a Japanese-made character read like 裃, which is built the same way; 烪 is a variant of 烝.
const std::map<UChar32, char> kReadingsIcuLacks = {
    {0x5159, 's'},  // 兙 shíkè, decagram
    {0x5161, 'b'},  // 兡 bǎikè, hectogram
    {0x55E7, 'j'},  // 嗧 jiālún, gallon
    {0x685B, 'k'},  // 桛 kǎ
    {0x70EA, 'z'},  // 烪 zhēng
    {0x74E7, 's'},  // 瓧 shíwǎ, decawatt
    {0x74F0, 'f'},  // 瓰 fēnwǎ, deciwatt
    {0x74F1, 'm'},  // 瓱 máowǎ, milliwatt
    {0x74FC, 'l'},  // 瓼 lǐwǎ
    {0x7505, 'l'},  // 甅 líwǎ, centiwatt
};

// No pinyin syllable starts with i, u or v.
bool isPinyinInitial(char letter) {
    return letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output.cpp>\n";
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        icu::UnicodeString(lumesca::kPinyinTransformId, -1, US_INV), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        std::cerr << "pinyin transform unavailable: " << u_errorName(status) << "\n";
        return 1;
    }

    std::string letters;
    bool failed = false;
    for (UChar32 character = kFirstCharacter; character <= kLastCharacter; ++character) {
        icu::UnicodeString reading(character);
        transliterator->transliterate(reading);
        const UChar first = reading.isEmpty() ? 0 : reading.charAt(0);
        char letter = first < 0x80 ? static_cast<char>(first | 0x20) : 0;
        if (!isPinyinInitial(letter)) {
            const auto known = kReadingsIcuLacks.find(character);
            letter = known == kReadingsIcuLacks.end() ? 0 : known->second;
        }
        if (!isPinyinInitial(letter)) {
            std::string shown;
            reading.toUTF8String(shown);
            std::cerr << "no pinyin initial for U+" << std::hex << character << std::dec << ": \"" << shown
                      << "\"\n";
            failed = true;
        }
        letters.push_back(letter);
    }
    if (failed) {
        return 1;
    }

    const std::filesystem::path output(argv[1]);
    const std::filesystem::path temporary = output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "// Generated at build time by PinyinFirstLetterTableGenerator from ICU " << U_ICU_VERSION
            << ". Do not edit.\n\n"
            << "#include \"foundation/PinyinFirstLetterTable.h\"\n\n"
            << "namespace lumesca {\nnamespace {\n\n"
            << "constexpr char kGeneratedPinyinFirstLetters[] =\n";
        for (std::size_t line = 0; line < letters.size(); line += kLettersPerLine) {
            out << "    \"" << letters.substr(line, kLettersPerLine) << "\"\n";
        }
        out << "    ;\n\n"
            << "static_assert(sizeof(kGeneratedPinyinFirstLetters) - 1 ==\n"
            << "              kPinyinTableLastCharacter - kPinyinTableFirstCharacter + 1);\n\n"
            << "}  // namespace\n\n"
            << "std::string_view pinyinFirstLetterTable() {\n"
            << "    return {kGeneratedPinyinFirstLetters, sizeof(kGeneratedPinyinFirstLetters) - 1};\n"
            << "}\n\n"
            << "}  // namespace lumesca\n";
        if (!out) {
            std::cerr << "cannot write " << temporary << "\n";
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::cerr << "cannot write " << output << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
