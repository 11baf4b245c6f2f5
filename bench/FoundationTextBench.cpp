// Pinyin of contact names and HTML cleaning, against the raw ICU calls doing the same work.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/translit.h>

#include "foundation/HtmlEntities.h"
#include "foundation/PinyinTransform.h"
#include "foundation/PinyinUtil.h"
#include "foundation/SortByFirstChat.h"
#include "foundation/StringCleaning.h"
#include "foundation/Utf16.h"
#include "support/RatioReporter.h"

namespace {

// Times three text jobs, each through the lumesca helpers and through plain ICU calls: turning
// names into pinyin, finding the index letter of a name, and stripping tags and entities from a
// page. The inputs are built once by contactNames() and htmlPage() and shared by both sides. The
// ICU loops create their transliterator or pattern before the timing starts, so only its use is
// measured.
constexpr std::size_t kNameCount = 3000;
// A lower limit of 204800 bytes; the page ends with the block that reaches it.
constexpr std::size_t kHtmlBytes = 200 * 1024;

// Surname and one or two given-name characters, drawn from common ones with a fixed seed.
const std::vector<std::string>& contactNames() {
    // With 30 surnames and 40 given-name characters there are 30 * (40 + 1600) = 49200 possible
    // names, so the 3000 may hold a few duplicates. A name always has two or three characters and
    // is never empty.
    static const std::vector<std::string> names = [] {
        const std::vector<std::string> surnames = {
            "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
            "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
        const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                                "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "英", "华",
                                                "慧", "建", "平", "刚", "桂", "文", "辉", "玲", "鑫", "宇",
                                                "浩", "欣", "怡", "子", "涵", "梓", "轩", "晨", "博", "雨"};
        std::mt19937 random(3000);
        std::uniform_int_distribution<std::size_t> pickSurname(0, surnames.size() - 1);
        std::uniform_int_distribution<std::size_t> pickGiven(0, given.size() - 1);
        std::uniform_int_distribution<int> givenLength(1, 2);
        std::vector<std::string> made;
        for (std::size_t index = 0; index < kNameCount; ++index) {
            std::string name = surnames[pickSurname(random)];
            for (int count = givenLength(random); count > 0; --count) {
                name += given[pickGiven(random)];
            }
            made.push_back(std::move(name));
        }
        return made;
    }();
    return names;
}

// A feed page of about 200 KB: paragraphs and lists with attributes, Chinese text and the usual entities.
const std::string& htmlPage() {
    static const std::string page = [] {
        // Mixes upper and lower case tags, attributes, a self-closing tag and named references.
        // The escaped "&lt;p.12&gt;" looks like a tag once decoded, so it shows whether tags are
        // removed before references are decoded.
        const std::string block =
            "<div class=\"post\" data-id=\"42\"><P style=\"color:#333\">今天的作业&nbsp;请在<b>周五</b>前提交"
            "&amp;检查。</p><ul><li>语文&nbsp;&ndash;&nbsp;第3课</li><li>Math &lt;p.12&gt; &quot;ex "
            "4&quot;</li>"
            "</ul><span>&copy; 2016 &hellip; Class&nbsp;3</span><br/><img src=\"a.png\" alt=\"pic\"></div>\n";
        std::string made;
        while (made.size() < kHtmlBytes) {
            made += block;
        }
        return made;
    }();
    return page;
}

// The caller owns the result. It uses the transform id that the library defines, so a change there
// reaches this side too.
std::unique_ptr<icu::Transliterator> makeRawTransliterator() {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Transliterator>(icu::Transliterator::createInstance(
        icu::UnicodeString(lumesca::kPinyinTransformId, -1, US_INV), UTRANS_FORWARD, status));
}

// Converts to UTF-16 for ICU, changes the text in place and converts back to UTF-8.
std::string rawPinyin(icu::Transliterator& transliterator, const std::string& name) {
    icu::UnicodeString units = icu::UnicodeString::fromUTF8(name);
    transliterator.transliterate(units);
    std::string out;
    units.toUTF8String(out);
    return out;
}

void PinyinOf3000Names_ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : contactNames()) {
            benchmark::DoNotOptimize(lumesca::PinyinUtil::transChineseStringToPingyin(name));
        }
    }
}
BENCHMARK(PinyinOf3000Names_ours)->Name("PinyinOf3000Names/ours")->Unit(benchmark::kMillisecond);

void PinyinOf3000Names_raw(benchmark::State& state) {
    // Created once for the whole run, since building a transform costs far more than applying it
    // to a short name.
    const auto transliterator = makeRawTransliterator();
    for (auto _ : state) {
        for (const std::string& name : contactNames()) {
            benchmark::DoNotOptimize(rawPinyin(*transliterator, name));
        }
    }
}
BENCHMARK(PinyinOf3000Names_raw)->Name("PinyinOf3000Names/raw")->Unit(benchmark::kMillisecond);

// The index letter of each name: our generated table against transliterating the first character.
void FirstLettersOf3000Names_ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : contactNames()) {
            const std::u16string units = lumesca::Utf16::fromUtf8(name);
            // Only the first UTF-16 unit is looked at; an empty name would be looked up as a
            // space.
            benchmark::DoNotOptimize(
                lumesca::SortByFirstChat::pinyinFirstLetter(units.empty() ? u' ' : units[0]));
        }
    }
}
BENCHMARK(FirstLettersOf3000Names_ours)->Name("FirstLettersOf3000Names/ours")->Unit(benchmark::kMillisecond);

void FirstLettersOf3000Names_raw(benchmark::State& state) {
    const auto transliterator = makeRawTransliterator();
    for (auto _ : state) {
        for (const std::string& name : contactNames()) {
            // Only the first code point is transliterated, not the whole name, which keeps the
            // work close to a single lookup.
            icu::UnicodeString first(icu::UnicodeString::fromUTF8(name).char32At(0));
            transliterator->transliterate(first);
            // Setting bit 0x20 turns an ASCII capital into its small letter, 'W' (0x57) into 'w'
            // (0x77), and leaves small letters as they are. An empty result counts as '#'.
            benchmark::DoNotOptimize(first.isEmpty() ? '#' : static_cast<char>(first.charAt(0) | 0x20));
        }
    }
}
BENCHMARK(FirstLettersOf3000Names_raw)->Name("FirstLettersOf3000Names/raw")->Unit(benchmark::kMillisecond);

void CleanHtml200KB_ours(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumesca::StringCleaning::removeHtmlFormat(htmlPage()));
    }
    // Counts the input size, not the cleaned text, so the report shows bytes of HTML per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * htmlPage().size()));
}
BENCHMARK(CleanHtml200KB_ours)->Name("CleanHtml200KB/ours")->Unit(benchmark::kMillisecond);

// The same work the plain way: ICU's regular expression for the tags, then each of the references
// replaced everywhere in turn.
void CleanHtml200KB_raw(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // Matches from a "<" to the nearest ">", across line breaks too. The pattern has no letters,
    // so the case flag changes nothing. It is compiled once, and the matchers made from it in the
    // loop share it.
    const std::unique_ptr<icu::RegexPattern> tag(
        icu::RegexPattern::compile(u"<[^>]*>", UREGEX_CASE_INSENSITIVE, where, status));
    std::vector<std::pair<icu::UnicodeString, icu::UnicodeString>> references;
    // The pairs keep the order of decodingOrder(), and that order can change the result: with
    // "&amp;" before "&lt;", the text "&amp;lt;" is decoded twice and ends as "<". A character of
    // 0 stands for a reference that is replaced by nothing.
    for (const auto& reference : lumesca::HtmlEntities::decodingOrder()) {
        std::string found(1, '&');
        found.append(reference.name).append(1, ';');
        references.emplace_back(icu::UnicodeString::fromUTF8(found),
                                reference.character == 0
                                    ? icu::UnicodeString()
                                    : icu::UnicodeString(static_cast<UChar32>(reference.character)));
    }
    for (auto _ : state) {
        const icu::UnicodeString page = icu::UnicodeString::fromUTF8(htmlPage());
        // The matcher refers to the page and does not copy it, so the page must outlive it.
        const std::unique_ptr<icu::RegexMatcher> matcher(tag->matcher(page, status));
        // Tags go first. If references were decoded earlier, "&lt;p.12&gt;" would become "<p.12>"
        // and be deleted as a tag.
        icu::UnicodeString text = matcher->replaceAll(icu::UnicodeString(), status);
        for (const auto& [found, replacement] : references) {
            // Goes through the whole text once per reference, so the cost grows with the length of
            // the list.
            text.findAndReplace(found, replacement);
        }
        std::string out;
        text.toUTF8String(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * htmlPage().size()));
}
BENCHMARK(CleanHtml200KB_raw)->Name("CleanHtml200KB/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
