// One 200-post page of the class feed as served.
// ours: the page decoded into posts and shown in a table of the phone's size, as the feed shows it: the table
// asks every row's height, which the feed answers from each post's row layout (the author's name, the time,
// the text and the praise line measured, each shown comment measured at the comment table's width and at its
// rows' width), and builds only the rows on screen, each laid out from its post's layout: author and time,
// the text with its emoji codes converted, the photo grid or voice button, the praise line and the shown
// comments in their own table.
// raw: nlohmann-json parsing the same bytes and, once per row, ICU's emoji-code expression over the post's
// text and each shown comment, and the toolkit's text model measuring each text the row shows (the author's
// name, the text, the praise line, each shown comment) in the fonts and widths the cell uses. The cell's
// web-address pass runs when a label is drawn, which laying a row out does not do, and comments' replies are
// not shown in the feed, so neither side does either.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceRowLayout.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/Utf16.h"
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "support/RatioReporter.h"
#include "support/RawTextPatterns.h"

namespace {

constexpr int kPostCount = 200;
// A comment is the front of a post's text: this many UTF-16 units of whole characters, since a cut inside a
// character leaves no text the page could carry.
constexpr std::size_t kCommentLength = 60;

std::string postText(std::mt19937& random) {
    static const std::vector<std::string> words = {"今天", "班会", "请",   "家长", "(#微笑)", "[#谢谢]", "the ",
                                                   "trip ", "，",   "。",   "数学", "练习",    "老师"};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += words[pick(random)];
    }
    return text;
}

// A fixed seed so every run measures the same page: text posts with emoji, 1, 4 or 9 photos, voice posts,
// 0 to 12 praisers and 0 to 7 comments with replies.
const std::string& servedPage() {
    static const std::string bytes = [] {
        std::mt19937 random(2026);
        nlohmann::json list = nlohmann::json::array();
        for (int index = 0; index < kPostCount; ++index) {
            const int kind = index % 5;
            nlohmann::json post = {{"dynamic_id", std::to_string(10000 - index)}, {"name", "王老师"},
                                   {"avatar", "avatar/a.jpg"},                  {"time", "2026-05-10 08:00:00"},
                                   {"type", index % 3},                         {"role", 1},
                                   {"ispriased", index % 2 == 0 ? "0" : "-1"}};
            post["content_type"] = kind == 4 ? 3 : (kind == 0 ? 1 : 2);
            post["content"] = kind == 4 ? "voice/v.spx" : postText(random);
            nlohmann::json images = nlohmann::json::array();
            for (int i = 0; i < (kind == 1 ? 1 : kind == 2 ? 4 : kind == 3 ? 9 : 0); ++i) {
                images.push_back({{"i_image", "up/p" + std::to_string(i) + "_small.jpg"}});
            }
            post["imagelist"] = images;
            nlohmann::json praisers = nlohmann::json::array();
            for (int i = 0; i < index % 13; ++i) {
                praisers.push_back({{"user_id", i}, {"user_name", "家长" + std::to_string(i)}});
            }
            post["praisedlist"] = praisers;
            post["praisednum"] = praisers.size();
            nlohmann::json comments = nlohmann::json::array();
            for (int i = 0; i < index % 8; ++i) {
                comments.push_back({{"user_id", "u"},
                                    {"user_name", "评论者"},
                                    {"c_id", std::to_string(i)},
                                    {"content", lumesca::Utf16::prefix(postText(random), kCommentLength)},
                                    {"ocommentlist",
                                     {{{"oc_id", std::to_string(i)}, {"ouser_name", "评论者"}, {"user_name", "老师"},
                                       {"content", "谢谢"}}}}});
            }
            post["commentlist"] = comments;
            post["commentnum"] = comments.size();
            list.push_back(post);
        }
        return nlohmann::json{{"ret", "0"}, {"list", list}}.dump();
    }();
    return bytes;
}

// The feed's table questions, answered as the feed answers them: a height from each post's layout, worked
// out once, and the shown rows drawn from the same layouts.
class ClassFeedBenchRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    void show(const nlohmann::json& list, double width) {
        posts_.clear();
        layouts_.clear();
        for (const auto& entry : list) {
            posts_.push_back(
                std::make_shared<lumesca::CSDynamicItem>(lumesca::CSDynamicItem::initWithDic(entry)));
        }
        width_ = width;
        days_ = lumesca::LocalTimeUtil::recentDays();
    }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(posts_.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override {
        return layout(indexPath.row).height;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<lumesca::MainClassSpaceTableViewCell>(
            table.dequeueReusableCell(lumesca::MainClassSpaceTableViewCell::kReuseIdentifier));
        if (!cell) {
            cell = ui::make<lumesca::MainClassSpaceTableViewCell>();
        }
        cell->drawRectWithDynamic(posts_[static_cast<std::size_t>(indexPath.row)], layout(indexPath.row));
        return cell;
    }

  private:
    const lumesca::ClassSpaceRowLayout& layout(int row) {
        const auto& post = posts_[static_cast<std::size_t>(row)];
        const auto found = layouts_.find(post.get());
        if (found != layouts_.end()) {
            return found->second;
        }
        return layouts_.emplace(post.get(), lumesca::ClassSpaceRowLayout::of(*post, width_, days_))
            .first->second;
    }

    std::vector<std::shared_ptr<lumesca::CSDynamicItem>> posts_;
    std::unordered_map<const lumesca::CSDynamicItem*, lumesca::ClassSpaceRowLayout> layouts_;
    double width_ = 0;
    lumesca::LocalTimeUtil::RecentDays days_;
};

void ClassFeedPage_ours(benchmark::State& state) {
    ui::Screen::main().set(375, 667);
    const auto rows = std::make_shared<ClassFeedBenchRows>();
    const auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 375, 667});
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    for (auto _ : state) {
        const auto reply = nlohmann::json::parse(servedPage());
        rows->show(reply["list"], ui::Screen::main().width());
        table->reloadData();
        benchmark::DoNotOptimize(table->contentSize());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(ClassFeedPage_ours)->Name("ClassFeed200Posts/ours")->Unit(benchmark::kMillisecond);

// The row's geometry on the 375-point screen the page is laid out for.
constexpr double kScreenWidth = 375;
constexpr double kContentWidth = kScreenWidth - 20;
constexpr double kPraiseLineWidth = kScreenWidth - 37;
constexpr double kCommentWidth = kScreenWidth - 30;
constexpr std::size_t kPraiseNamesShown = 10;
constexpr std::size_t kCommentsShown = 5;
constexpr int kVoiceContent = 3;

void ClassFeedPage_raw(benchmark::State& state) {
    const auto emojiCodes = lumesca::bench::compileRaw(lumesca::bench::kPatternEmojiCodes, 0);
    const ui::Font name = ui::Font::system(16);
    const ui::Font body = ui::Font::system(16);
    const ui::Font small = ui::Font::system(15);
    const auto findEmojiCodes = [&emojiCodes](const std::string& text) {
        benchmark::DoNotOptimize(
            lumesca::bench::countMatches(*emojiCodes, icu::UnicodeString::fromUTF8(text)));
    };
    for (auto _ : state) {
        const auto reply = nlohmann::json::parse(servedPage());
        double total = 0;
        for (const auto& entry : reply["list"]) {
            total += ui::TextMetrics::measure(entry["name"].get<std::string>(), name, kScreenWidth).width;
            const auto content = entry["content"].get<std::string>();
            if (entry["content_type"].get<int>() != kVoiceContent && !content.empty()) {
                findEmojiCodes(content);
                total += ui::TextMetrics::measure(content, body, kContentWidth).height;
            }
            const auto& praisers = entry["praisedlist"];
            std::string praiseLine;
            for (std::size_t i = 0; i < std::min(praisers.size(), kPraiseNamesShown); ++i) {
                praiseLine += (i > 0 ? "," : "") + praisers[i]["user_name"].get<std::string>();
            }
            praiseLine += praisers.size() > kPraiseNamesShown
                              ? "等" + std::to_string(praisers.size()) + "人觉得赞"
                              : std::string(praisers.empty() ? "0人觉得赞" : "觉得赞");
            total += ui::TextMetrics::measure(praiseLine, small, kPraiseLineWidth).height;
            const auto& comments = entry["commentlist"];
            for (std::size_t i = 0; i < std::min(comments.size(), kCommentsShown); ++i) {
                const std::string line = comments[i]["user_name"].get<std::string>() + ":" +
                                         comments[i]["content"].get<std::string>();
                findEmojiCodes(line);
                total += ui::TextMetrics::measure(line, small, kCommentWidth).height;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPostCount));
}
BENCHMARK(ClassFeedPage_raw)->Name("ClassFeed200Posts/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
