// A notice of 8,000 characters typed key by key into a text view, as a teacher writes one.
// ours: the focused text view taking each key: the edit, the text's layout (for the content size) and the
// height of the text before the caret (to keep the line typed on in view), as the view does per key.
// raw: the toolkit's text model taking the same keys as a careful program that shows every key would: the key
// put into the text, its glyphs measured, the lines laid out again from the one the key can change. Were a
// key's cost to grow with the text, as laying the whole text out again would make it, the ratio would grow
// with it. OneLayoutOf8000Characters, unpaired, lays the final text out once, for scale: no program that shows
// each key as it is typed can do less in all than that.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/RatioReporter.h"

namespace {

constexpr std::size_t kTypedCharacters = 8000;
constexpr double kViewWidth = 355;
// The view's text container: its width less the container's padding of five points on either side.
constexpr double kTextWidth = kViewWidth - 10;

// The keys of the notice: words, punctuation, a line end now and then, Chinese and an emoji.
const std::vector<std::string>& typedKeys() {
    static const std::vector<std::string> keys = [] {
        const std::vector<std::string> fragments = {"家", "长", "们", "好", "，", "明", "天", "班", "会", "。",
                                                 "t",  "h",  "e",  " ",  "t",  "r",  "i",  "p",  " ",  "😀"};
        std::vector<std::string> all;
        for (std::size_t index = 0; all.size() < kTypedCharacters; ++index) {
            all.push_back(index % 400 == 399 ? std::string("\n") : fragments[index % fragments.size()]);
        }
        return all;
    }();
    return keys;
}

std::string typedText() {
    std::string text;
    for (const auto& key : typedKeys()) {
        text += key;
    }
    return text;
}

void TypingANotice_ours(benchmark::State& state) {
    const auto window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    for (auto _ : state) {
        state.PauseTiming();
        const auto notice = ui::make<ui::TextView>(ui::Rect{10, 10, kViewWidth, 200});
        notice->setFont(ui::Font::system(16));
        window->addSubview(notice);
        notice->focus();
        state.ResumeTiming();
        for (const auto& key : typedKeys()) {
            notice->typeText(key);
        }
        benchmark::DoNotOptimize(notice->contentSize());
        state.PauseTiming();
        notice->resignFirstResponder();
        notice->removeFromSuperview();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTypedCharacters));
}
BENCHMARK(TypingANotice_ours)->Name("Typing8000Characters/ours")->Unit(benchmark::kMillisecond);

void OneLayoutOfTheNotice(benchmark::State& state) {
    const std::string text = typedText();
    for (auto _ : state) {
        const ui::AttributedString notice(text);
        benchmark::DoNotOptimize(notice.layout(kTextWidth, ui::Font::system(16)).size);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTypedCharacters));
}
BENCHMARK(OneLayoutOfTheNotice)->Name("OneLayoutOf8000Characters")->Unit(benchmark::kMillisecond);

void TypingANotice_raw(benchmark::State& state) {
    const ui::Font font = ui::Font::system(16);
    const double emptyLineHeight = ui::TextMetrics::lineHeight(font);
    for (auto _ : state) {
        ui::AttributedString notice;
        ui::TextMetrics::Layout layout;
        for (const auto& key : typedKeys()) {
            const std::size_t caret = notice.length();
            const std::size_t firstChanged = layout.glyphs.size();
            notice.replaceCharacters({caret, 0}, ui::AttributedString(key));
            const auto glyphs = ui::TextMetrics::glyphs(key, font, caret);
            layout.glyphs.insert(layout.glyphs.end(), glyphs.begin(), glyphs.end());
            layout = ui::TextMetrics::relayout(std::move(layout), firstChanged, kTextWidth, 0, emptyLineHeight);
            benchmark::DoNotOptimize(layout.size.height);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTypedCharacters));
}
BENCHMARK(TypingANotice_raw)->Name("Typing8000Characters/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
