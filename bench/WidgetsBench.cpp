// Analysis and layout of list messages in the rich-text label, against the raw ICU regular-expression
// passes over the same texts (the emoji codes and the web addresses) that the analysis is built on, plus the
// text-measuring model laying out each message at the label's width, which the label's layout is built on.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>

#include "platform/ui/Font.h"
#include "platform/ui/Object.h"
#include "platform/ui/TextMetrics.h"
#include "support/RatioReporter.h"
#include "support/RawTextPatterns.h"
#include "widgets/labelInHomeworkCell.h"

namespace {

using lumesca::bench::compileRaw;
using lumesca::bench::countMatches;
using lumesca::bench::kPatternEmojiCodes;
using lumesca::bench::kPatternWebAddress;

constexpr std::size_t kMessageCount = 1000;
constexpr std::size_t kMessageLength = 200;
constexpr int kEmojiPerMessage = 5;
constexpr double kBubbleWidth = 240;

// About 200 characters each: Chinese and Latin words, five picture codes and one address, from a fixed
// seed so every run measures the same texts.
const std::vector<std::string>& messages() {
    static const std::vector<std::string> made = [] {
        const std::vector<std::string> words = {
            "今天", "作业",   "请",    "家长",    "签字", "明天", "上午", "八点",   "集合", "谢谢",
            "the ", "class ", "trip ", "notice ", "，",   "。",   "数学", "第三课", "练习", "老师"};
        const std::vector<std::string> codes = {"[#节日好]", "[#快乐0]", "[#爱你]", "[#辛苦1]", "[#谢谢]"};
        std::mt19937 random(1000);
        std::uniform_int_distribution<std::size_t> pickWord(0, words.size() - 1);
        std::uniform_int_distribution<std::size_t> pickCode(0, codes.size() - 1);
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < kMessageCount; ++index) {
            std::string text;
            const std::string address = " http://www.lumesca.cn/notice?id=" + std::to_string(index) + " ";
            int emoji = 0;
            while (icu::UnicodeString::fromUTF8(text).length() < static_cast<int32_t>(kMessageLength)) {
                const auto length = icu::UnicodeString::fromUTF8(text).length();
                if (emoji < kEmojiPerMessage && length > 30 * (emoji + 1)) {
                    text += codes[pickCode(random)];
                    ++emoji;
                } else if (length > 90 && text.find("http") == std::string::npos) {
                    text += address;
                } else {
                    text += words[pickWord(random)];
                }
            }
            texts.push_back(std::move(text));
        }
        return texts;
    }();
    return made;
}

void RichTextMessages_ours(benchmark::State& state) {
    const auto label = ui::make<lumesca::labelInHomeworkCell>(ui::Rect{0, 0, kBubbleWidth, 400});
    for (auto _ : state) {
        for (const std::string& message : messages()) {
            label->analyze(message);
            label->drawRect(label->bounds());
            benchmark::DoNotOptimize(label->richTextRunRectDic().size());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessageCount));
}
BENCHMARK(RichTextMessages_ours)->Name("RichText1000Messages/ours")->Unit(benchmark::kMillisecond);

void RichTextMessages_raw(benchmark::State& state) {
    const auto codes = compileRaw(kPatternEmojiCodes, 0);
    const auto addresses = compileRaw(kPatternWebAddress, UREGEX_CASE_INSENSITIVE);
    // The label's font.
    const ui::Font font = ui::Font::system(12);
    for (auto _ : state) {
        for (const std::string& message : messages()) {
            const icu::UnicodeString text = icu::UnicodeString::fromUTF8(message);
            benchmark::DoNotOptimize(countMatches(*codes, text) + countMatches(*addresses, text));
            const auto layout = ui::TextMetrics::layout(ui::TextMetrics::glyphs(message, font), kBubbleWidth);
            benchmark::DoNotOptimize(layout.lines.size());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessageCount));
}
BENCHMARK(RichTextMessages_raw)->Name("RichText1000Messages/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
