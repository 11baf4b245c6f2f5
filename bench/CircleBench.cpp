// A topic circle's 500 posts as 50 "getCards" replies of ten, decoded into post records and shown in a post
// row each, against nlohmann-json parsing the same replies plus one ICU pass finding the emoji codes of
// every text and the toolkit's text model sizing every author's name on one line, as the row must to place
// the time after it; and the heights of 500 rows of the user's own posts, against the same ICU pass plus the
// toolkit's text model measuring the same texts.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unicode/unistr.h>

#include "circles/CircleSecondCell.h"
#include "circles/CircleSecondModel.h"
#include "circles/MyPostCell.h"
#include "circles/MyPostModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "support/RatioReporter.h"
#include "support/RawTextPatterns.h"

namespace {

constexpr int kReplyCount = 50;
constexpr int kPostsPerReply = 10;
constexpr int kPostCount = kReplyCount * kPostsPerReply;

// The count is of pieces, not characters, and punctuation is a piece too. Two of the 13 pieces are
// bracketed codes, so a 30-piece text holds between four and five of them on average.
std::string circlePostText(std::mt19937& random, int words) {
    static const std::vector<std::string> pieces = {"周末", "公园", "孩子", "阅读", "(#微笑)", "[#节日好]", "the ",
                                                    "book ", "，",   "。",   "推荐", "活动",    "家长"};
    // Both bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    for (int i = 0; i < words; ++i) {
        text += pieces[pick(random)];
    }
    return text;
}

// A fixed seed, so every run measures the same replies.
const std::vector<std::string>& servedReplies() {
    static const std::vector<std::string> replies = [] {
        std::mt19937 random(2026);
        std::vector<std::string> made;
        for (int reply = 0; reply < kReplyCount; ++reply) {
            nlohmann::json data = nlohmann::json::array();
            for (int i = 0; i < kPostsPerReply; ++i) {
                // Numbers run from 0 to 499 across the replies: item 4 of reply 3 is 34. The
                // varied fields derive from it, giving 37 different nicks, ten posts with stick
                // set and two images on every third post.
                const int number = reply * kPostsPerReply + i;
                // A list of pairs that each start with a string becomes a JSON object. Braced
                // elements are evaluated left to right, so name draws from the generator before
                // content and the sequence stays repeatable.
                data.push_back({{"id", number},
                                {"name", circlePostText(random, 4)},
                                {"nick", "家长" + std::to_string(number % 37)},
                                {"publish_time", "2026-05-10 08:00"},
                                {"content", circlePostText(random, 30)},
                                {"comment_num", number % 17},
                                {"stick", number % 50 == 0 ? 1 : 0},
                                {"img", number % 3 == 0 ? "up/a.jpg;up/b.jpg" : ""}});
            }
            // Stored as serialized text, so each side has to parse the bytes itself.
            made.push_back(nlohmann::json{{"result", "1"}, {"data", data}}.dump());
        }
        return made;
    }();
    return replies;
}

// Uses a seed of its own, so these texts do not depend on whether the replies were generated
// first. Both height benchmarks measure the same 500 posts.
const std::vector<std::shared_ptr<lumesca::MyPostModel>>& myPosts() {
    static const std::vector<std::shared_ptr<lumesca::MyPostModel>> posts = [] {
        std::mt19937 random(7);
        std::vector<std::shared_ptr<lumesca::MyPostModel>> made;
        for (int i = 0; i < kPostCount; ++i) {
            made.push_back(lumesca::MyPostModel::fromItem(
                {{"id", i}, {"name", circlePostText(random, 5)}, {"content", circlePostText(random, 25)}}));
        }
        return made;
    }();
    return posts;
}

// The emoji-code pass over one stored (UTF-8) text.
int circleCodesIn(const icu::RegexPattern& pattern, const std::string& text) {
    return lumesca::bench::countMatches(pattern, icu::UnicodeString::fromUTF8(text));
}

void CirclePosts_ours(benchmark::State& state) {
    // Each benchmark that uses the app's own views sets the screen size itself, so it does not
    // rely on another having run before it.
    ui::Screen::main().set(375, 667);
    // One cell takes all 500 posts in turn, the way a table reuses its rows, and creating it stays
    // outside the timing.
    const auto cell = ui::make<lumesca::CircleSecondCell>(ui::TableViewCellStyle::Default, "Cell00");
    for (auto _ : state) {
        std::size_t shown = 0;
        for (const auto& bytes : servedReplies()) {
            const auto reply = nlohmann::json::parse(bytes);
            for (const auto& post : lumesca::CircleSecondModel::listFrom(reply["data"])) {
                cell->setModel(post);
                ++shown;
            }
        }
        benchmark::DoNotOptimize(shown);
    }
    // Counts posts and not iterations, so the reported rate is posts per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(CirclePosts_ours)->Name("CirclePosts500/ours")->Unit(benchmark::kMillisecond);

void CirclePosts_raw(benchmark::State& state) {
    // The pattern is compiled once before the loop, which leaves only matching to be timed.
    const auto codes = lumesca::bench::compileRaw(lumesca::bench::kPatternEmojiCodes, 0);
    const ui::Font nameFont = ui::Font::system(11);
    for (auto _ : state) {
        int found = 0;
        double nameWidths = 0;
        for (const auto& bytes : servedReplies()) {
            const auto reply = nlohmann::json::parse(bytes);
            for (const auto& post : reply["data"]) {
                found += circleCodesIn(*codes, post["content"].get<std::string>());
                // Widths are summed and handed to DoNotOptimize below, since a result nobody uses
                // could let the compiler drop the measuring.
                nameWidths += ui::TextMetrics::measure(post["nick"].get<std::string>(), nameFont, 0, 1).width;
            }
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(nameWidths);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(CirclePosts_raw)->Name("CirclePosts500/raw")->Unit(benchmark::kMillisecond);

void MyPostHeights_ours(benchmark::State& state) {
    ui::Screen::main().set(375, 667);
    for (auto _ : state) {
        double total = 0;
        for (const auto& post : myPosts()) {
            // The height is asked of the class with only the post, so no cell is made here.
            total += lumesca::MyPostCell::heightFor(*post);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(MyPostHeights_ours)->Name("MyPostHeights500/ours")->Unit(benchmark::kMillisecond);

void MyPostHeights_raw(benchmark::State& state) {
    const auto codes = lumesca::bench::compileRaw(lumesca::bench::kPatternEmojiCodes, 0);
    const ui::Font font = ui::Font::system(13);
    for (auto _ : state) {
        // Starts from a constant 67 for each of the 500 rows, 33,500 in all, to which the measured
        // text heights are added.
        double total = 67.0 * kPostCount;
        for (const auto& post : myPosts()) {
            // Both fields are dereferenced without a check, which holds because every post was
            // built with a name and a content.
            benchmark::DoNotOptimize(circleCodesIn(*codes, *post->cardName) + circleCodesIn(*codes, *post->cardContent));
            // Both texts are measured at a width of 339, which is 36 less than the 375 screen
            // width set on the other side.
            total += ui::TextMetrics::measure(*post->cardName, font, 339).height;
            total += ui::TextMetrics::measure(*post->cardContent, font, 339).height;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(MyPostHeights_raw)->Name("MyPostHeights500/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The BENCHMARK macros register their functions during static initialisation, so all four are
    // known before main starts.
    return lumesca::bench::runWithRatios(argc, argv);
}
