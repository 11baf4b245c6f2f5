// A screenshot of the chat screen showing 50 messages (Chinese, Latin, digits and emoji, both sides of the
// conversation, pictures and voice among them) rendered to a bitmap at the screen's scale: the text in
// real glyphs, with the glyphs kept between pictures as a run of screenshots keeps them, against the same
// screen with each character a filled box, the cheapest text there is.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "chat/ChatMainView.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/SqliteDataManager.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using lumesca::ADTChatMessage;
using lumesca::ChatContentType;

constexpr int kScreenRenderMessages = 50;
constexpr const char* kScreenRenderPeer = "1034_6001";

lumesca::ChatMessages screenRenderMessages() {
    lumesca::ChatMessages messages;
    for (int index = 0; index < kScreenRenderMessages; ++index) {
        auto row = std::make_shared<ADTChatMessage>();
        row->m_idInDB = std::to_string(1000000 + index);
        row->m_msgid = row->m_idInDB;
        row->m_chatId = kScreenRenderPeer;
        row->m_oppositeChaterId = kScreenRenderPeer;
        row->m_isFromSelf = index % 2;
        row->m_messageStatus = 1;
        row->m_strTime = fmt::format("2016-05-04 10:{:02}:00", index);
        row->m_timeLabState = index % 10 == 0 ? 1 : 0;
        if (index % 9 == 4) {
            row->m_contentType = ChatContentType::Audio;
            row->m_strMediaPath = fmt::format("upload/{}.opus", index);
            row->m_duration = 5 + index % 50;
        } else {
            row->m_contentType = ChatContentType::Text;
            row->m_strMessageBody = fmt::format(
                "第{}条：明天上午九点到校参加活动😀，请家长准时接送。Homework: page {}, exercises 1-{}.",
                index, 12 + index, 3 + index % 7);
        }
        messages.push_back(std::move(row));
    }
    return messages;
}

// The chat screen at the bottom of its 50 messages, in a sandbox of its own.
class ScreenRenderChat {
  public:
    static ScreenRenderChat& shared() {
        static ScreenRenderChat chat;
        return chat;
    }
    ui::View& view() { return *view_; }

    ScreenRenderChat(const ScreenRenderChat&) = delete;
    ScreenRenderChat& operator=(const ScreenRenderChat&) = delete;
    ~ScreenRenderChat() {
        view_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    ScreenRenderChat() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumesca-bench-render-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        os::Sandbox::setHome(home_);
        ADTChatMessage peer;
        peer.m_chatId = kScreenRenderPeer;
        peer.m_oppositeChaterId = kScreenRenderPeer;
        const ui::Screen& screen = ui::Screen::main();
        view_ = lumesca::ChatMainView::initWithFrame_withMsg({0, 0, screen.width(), screen.height()}, peer);
        view_->setSourceDataAndRefreshView(screenRenderMessages());
        view_->m_table()->layoutIfNeeded();
    }

    std::filesystem::path home_;
    std::shared_ptr<lumesca::ChatMainView> view_;
};

void RenderChat_ours(benchmark::State& state) {
    auto& view = ScreenRenderChat::shared().view();
    ui::GlyphCache glyphs;
    for (auto _ : state) {
        const img::Bitmap picture = ui::render(view, ui::Screen::main().scale(), glyphs);
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(RenderChat_ours)->Name("RenderChat50/ours")->Unit(benchmark::kMillisecond);

void RenderChat_raw(benchmark::State& state) {
    auto& view = ScreenRenderChat::shared().view();
    for (auto _ : state) {
        const img::Bitmap picture = ui::renderWithTextBoxes(view, ui::Screen::main().scale());
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(RenderChat_raw)->Name("RenderChat50/raw")->Unit(benchmark::kMillisecond);

// The first picture of a run: faces opened and every glyph rasterised.
void RenderChatFirstPicture(benchmark::State& state) {
    auto& view = ScreenRenderChat::shared().view();
    for (auto _ : state) {
        const img::Bitmap picture = ui::render(view, ui::Screen::main().scale());
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(RenderChatFirstPicture)->Name("RenderChat50FirstPicture")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
