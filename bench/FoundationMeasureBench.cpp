// Measuring list rows with emoji codes shrunk, against the raw text measuring call on the same rows.

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "foundation/FontSizeUtil.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"
#include "support/RatioReporter.h"

namespace {

// Times the measuring of a fixed set of chat-like rows in two ways, through FontSizeUtil and
// directly through ui::TextMetrics. Both loops take the same rows(), font and width, so they
// differ only in the call they make. The FontSizeUtil side first installs a topic emoji table in a
// shared manager, where it stays for the rest of the process.
constexpr std::size_t kRowCount = 1000;
// Row lengths are counted in UTF-16 units, not in bytes or code points.
constexpr std::size_t kShortestRow = 100;
constexpr std::size_t kLongestRow = 500;
constexpr std::int32_t kBubbleWidth = 240;
constexpr int kTopicEmojiCount = 60;

// One font object serves all the calls, so creating it is not repeated per row.
const ui::Font& rowFont() {
    static const ui::Font font = ui::Font::system(15);
    return font;
}

// A topic emoji table the size of the shipped one: "(#表情N)" to "[eN]".
void installTopicEmoji() {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (int index = 0; index < kTopicEmojiCount; ++index) {
        table["(#表情" + std::to_string(index) + ")"] = "[e" + std::to_string(index) + "]";
    }
    lumesca::InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(table);
}

// Chat and comment texts: Chinese and Latin words, now and then a topic emoji, a festival picture or a code
// no table knows; 100 to 500 characters each, from a fixed seed.
const std::vector<std::string>& rows() {
    static const std::vector<std::string> made = [] {
        const std::vector<std::string> words = {"今天", "作业", "老师", "同学们",   "请",    "按时", "完成",
                                                "谢谢", "家长", "好的", "homework", "class", "OK",   "明天",
                                                "上课", " ",    "，",   "。",       "!",     "2016"};
        // The three numbered codes lie within the installed 0 to 59, while "(#none)" is not in
        // that table.
        const std::vector<std::string> codes = {"[#节日好]", "[#谢谢]",   "[#爱你]",   "(#表情3)",
                                                "(#表情41)", "(#表情17)", "[#不认识]", "(#none)"};
        std::mt19937 random(1000);
        std::uniform_int_distribution<std::size_t> pickWord(0, words.size() - 1);
        std::uniform_int_distribution<std::size_t> pickCode(0, codes.size() - 1);
        std::uniform_int_distribution<std::size_t> pickLength(kShortestRow, kLongestRow);
        // Draws 0 to 11, so about one piece in twelve is a code.
        std::uniform_int_distribution<int> oneIn(0, 11);
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < kRowCount; ++row) {
            const std::size_t length = pickLength(random);
            std::string text;
            // Whole pieces are appended until the drawn length is reached, so a row can run over
            // it. The longest piece is "homework" with 8 units, so a row drawn at 500 ends at 507
            // at most.
            while (lumesca::Utf16::length(text) < length) {
                text += oneIn(random) == 0 ? codes[pickCode(random)] : words[pickWord(random)];
            }
            texts.push_back(std::move(text));
        }
        return texts;
    }();
    return made;
}

void MeasureRowsWithEmoji_ours(benchmark::State& state) {
    // Has to come before the loop, so that the codes are known when the rows are measured.
    installTopicEmoji();
    for (auto _ : state) {
        for (const std::string& row : rows()) {
            benchmark::DoNotOptimize(
                lumesca::FontSizeUtil::sizeOfString_withFont_withWidth(row, rowFont(), kBubbleWidth));
        }
    }
    // Counts 1000 rows per iteration, so the report shows rows per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows().size()));
}
BENCHMARK(MeasureRowsWithEmoji_ours)->Name("MeasureRowsWithEmoji/ours")->Unit(benchmark::kMillisecond);

void MeasureRowsWithEmoji_raw(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& row : rows()) {
            // The codes go in as they stand, with nothing looked up or replaced.
            benchmark::DoNotOptimize(ui::TextMetrics::measure(row, rowFont(), kBubbleWidth));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows().size()));
}
BENCHMARK(MeasureRowsWithEmoji_raw)->Name("MeasureRowsWithEmoji/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
