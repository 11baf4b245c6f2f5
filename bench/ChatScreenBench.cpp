// The chat screen's open of a long conversation against the raw work it is built on: 5,000 stored
// messages (emoji texts, pictures with their thumbnails, voice, time lines) loaded, every row measured and
// the list laid out at its bottom, against a prepared-statement read of the same rows (every column the
// screen keeps of a message, into plain structs kept for the open), one ICU pass finding the emoji codes
// and one text measure per text row, and one TurboJPEG header read per thumbnail. A message arriving on the
// open screen measures its own row only (heights are kept by row key): its cost against the open's.

#include <sqlite3.h>
#include <stdlib.h>
#include <turbojpeg.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "chat/ChatMainView.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using lumesca::ADTChatMessage;
using lumesca::ChatContentType;

// The rows come out as 1,250 pictures, 536 voice notes and 3,214 texts.
constexpr int kChatBenchRows = 5000;
constexpr const char* kChatBenchPeer = "1034_6001";

// The same name is the file's name on disk and the picture row's message body, which is how the
// raw side finds the file again.
std::string chatBenchThumbnail(int index) { return fmt::format("thumb{}.jpg", index); }

// A sandbox with a logged-in teacher and one conversation of 5,000 rows: every fourth a picture with its
// own thumbnail, every seventh voice, the rest text with emoji codes; every tenth row shows its time.
class ChatBenchStore {
  public:
    // Built on the first call, which each benchmark makes before its loop, so writing the rows and
    // thumbnails is not timed.
    static ChatBenchStore& shared() {
        static ChatBenchStore store;
        return store;
    }
    // Borrowed from the store, which closes it; callers must not.
    sqlite3* raw() const { return raw_; }
    const std::filesystem::path& home() const { return home_; }

    // Two copies would both close the connection and delete the home.
    ChatBenchStore(const ChatBenchStore&) = delete;
    ChatBenchStore& operator=(const ChatBenchStore&) = delete;
    ~ChatBenchStore() {
        // The connection and the manager are let go before the directory under them is deleted,
        // and a failed delete is ignored so that nothing is thrown at exit.
        sqlite3_close_v2(raw_);
        lumesca::SqliteDataManager::resetSharedInstance();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    ChatBenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumesca-bench-chat-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        // Set before the login, the database and the upload directory are made, since their paths
        // are taken from the sandbox.
        os::Sandbox::setHome(home_);
        // The raw query binds this same user id; change one and the other must follow.
        lumesca::LoginUserUtil::writeDictionaryToPlist({{"userId", "5876"}, {"userType", "1"}});
        lumesca::sqliteADO::initDatabase();
        // The directory has to exist before the loop writes the first thumbnail at index 0.
        std::filesystem::create_directories(os::Sandbox::documents() / "upload");
        auto& database = lumesca::SqliteDataManager::sharedInstance();
        for (int index = 0; index < kChatBenchRows; ++index) {
            ADTChatMessage row;
            // Filled ids run from 1000000 to 1004999, well below the 9000000 at which arriving
            // messages start.
            row.m_idInDB = std::to_string(1000000 + index);
            row.m_msgid = row.m_idInDB;
            row.m_chatId = kChatBenchPeer;
            row.m_oppositeChaterId = kChatBenchPeer;
            row.m_isFromSelf = index % 2;
            row.m_messageStatus = 1;
            // The index is read as seconds of the day: row 3725 gets 01:02:05 and the last row
            // 01:23:19. No two rows share a time, so sorting by time gives back the order of
            // insertion.
            row.m_strTime = fmt::format("2016-05-04 {:02}:{:02}:{:02}", index / 3600 % 24, index / 60 % 60, index % 60);
            row.m_timeLabState = index % 10 == 0 ? 1 : 0;
            // Pictures are tested first, so an index divisible by both 4 and 7, such as 28,
            // becomes a picture and not a voice note.
            if (index % 4 == 0) {
                row.m_contentType = ChatContentType::Picture;
                row.m_strMessageBody = chatBenchThumbnail(index);
                row.m_strMediaPath = "http://files.example/upload/" + row.m_strMessageBody;
                // Heights differ from row to row so that the row heights do too: index 44 gives 60
                // + 4 = 64. With indexes in steps of four there are ten heights, from 60 to 96.
                const auto jpeg = img::encodeJpeg(img::Bitmap(100, 60 + index % 40), 0.7);
                os::writeFileAtomically(os::Sandbox::documents() / "upload" / row.m_strMessageBody,
                                        std::string(jpeg->begin(), jpeg->end()));
            } else if (index % 7 == 0) {
                row.m_contentType = ChatContentType::Audio;
                row.m_strMediaPath = fmt::format("upload/{}.opus", index);
                // Never zero here: an index divisible by 60 is also divisible by 4 and was taken
                // by the picture branch.
                row.m_duration = index % 60;
            } else {
                // Every text holds two emoji codes, one in each bracket style, and 0 to 48
                // trailing letters in steps of 12, which varies the length to be measured.
                row.m_contentType = ChatContentType::Text;
                row.m_strMessageBody =
                    fmt::format("第{}条：明天上午九点到校参加活动(#微笑)，请家长准时接送[#谢谢]。{}", index,
                                std::string(static_cast<std::size_t>(index % 5) * 12, 'x'));
            }
            database.insertMessage(row);
        }
        // Read-only, as the raw side just selects, and opened once all rows are in.
        sqlite3_open_v2((os::Sandbox::documents() / "v1lumesca.db").c_str(), &raw_, SQLITE_OPEN_READONLY, nullptr);
    }

    std::filesystem::path home_;
    sqlite3* raw_ = nullptr;
};

// Builds a new view on every call, from the query through to the laid-out table, so nothing of the
// view itself is carried from one open to the next.
std::shared_ptr<lumesca::ChatMainView> chatBenchOpen() {
    ADTChatMessage peer;
    peer.m_chatId = kChatBenchPeer;
    peer.m_oppositeChaterId = kChatBenchPeer;
    const ui::Screen& screen = ui::Screen::main();
    // The view starts 20 below the top and is 20 shorter than the screen, so its lower edge meets
    // the screen's.
    auto view = lumesca::ChatMainView::initWithFrame_withMsg({0, 20, screen.width(), screen.height() - 20}, peer);
    // A failed query gives an empty conversation here, not an error.
    view->setSourceDataAndRefreshView(
        lumesca::sqliteADO::queryAllMessagesWithChatId(kChatBenchPeer).value_or(lumesca::ChatMessages{}));
    view->m_table()->layoutIfNeeded();
    return view;
}

void OpenChat_ours(benchmark::State& state) {
    ChatBenchStore::shared();
    for (auto _ : state) {
        // The view lives inside the loop body, so tearing it down is part of the measured time.
        const auto view = chatBenchOpen();
        benchmark::DoNotOptimize(view->m_table()->visibleCells().size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kChatBenchRows));
}
BENCHMARK(OpenChat_ours)->Name("OpenChat5000/ours")->Unit(benchmark::kMillisecond);

// The emoji codes a text bubble shows as pictures.
int chatBenchEmojiCodesIn(const icu::RegexPattern& pattern, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string and does not copy it, so the string is declared first and
    // outlives the matcher.
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(units, status));
    int found = 0;
    // The status is checked before the matcher is touched, because a failed creation may leave no
    // matcher to call. An error during the search also ends the loop.
    while (U_SUCCESS(status) && matcher->find(status)) {
        ++found;
    }
    return found;
}

// The raw side's copy of one stored message, every column the screen keeps.
struct ChatBenchRawRow {
    std::int64_t id = 0;
    std::string chatId;
    std::string oppositeName;
    std::string body;
    int fromSelf = 0;
    int status = 0;
    std::string time;
    std::string oppositeId;
    int contentType = 0;
    int chatType = 0;
    std::string mediaPath;
    std::int64_t duration = 0;
    int timeLabState = 0;
    std::string belongToDuration;
    std::string msgId;
    std::string fileId;
};

// A NULL column becomes an empty string. The text is fetched before its byte count, so the count
// is that of the UTF-8 form; taking the length from SQLite also keeps any embedded zero bytes.
std::string chatBenchRawText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Columns are read by position, 0 to 15, in the order of the SELECT in OpenChat_raw. A column
// added or moved there must be moved here too.
ChatBenchRawRow chatBenchRawRow(sqlite3_stmt* statement) {
    ChatBenchRawRow row;
    row.id = sqlite3_column_int64(statement, 0);
    row.chatId = chatBenchRawText(statement, 1);
    row.oppositeName = chatBenchRawText(statement, 2);
    row.body = chatBenchRawText(statement, 3);
    row.fromSelf = sqlite3_column_int(statement, 4);
    row.status = sqlite3_column_int(statement, 5);
    row.time = chatBenchRawText(statement, 6);
    row.oppositeId = chatBenchRawText(statement, 7);
    row.contentType = sqlite3_column_int(statement, 8);
    row.chatType = sqlite3_column_int(statement, 9);
    row.mediaPath = chatBenchRawText(statement, 10);
    row.duration = sqlite3_column_int64(statement, 11);
    row.timeLabState = sqlite3_column_int(statement, 12);
    row.belongToDuration = chatBenchRawText(statement, 13);
    row.msgId = chatBenchRawText(statement, 14);
    row.fileId = chatBenchRawText(statement, 15);
    return row;
}

void OpenChat_raw(benchmark::State& state) {
    sqlite3* raw = ChatBenchStore::shared().raw();
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // Compiled once for the whole run and shared by all rows; each text gets a matcher of its own.
    // Either bracket pair matches, so "(#微笑)" and "[#谢谢]" in one text count as two.
    const std::unique_ptr<icu::RegexPattern> emojiCodes(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8("\\(#\\w*\\)|\\[#\\w*\\]"), 0, where, status));
    const ui::Font font = ui::Font::system(14);
    const double width = ui::Screen::main().width() - 140;
    tjhandle decompressor = tjInitDecompress();
    for (auto _ : state) {
        // Prepared and finalized in each pass, so one pass stands for a complete open.
        sqlite3_stmt* select = nullptr;
        // The times are zero-padded with the year first, so sorting them as text sorts them by
        // time; rowid settles equal times by insertion order.
        sqlite3_prepare_v2(
            raw,
            "SELECT ID, m_chatId, m_strOppositeSideName, m_strMessageBody, m_isFromSelf, "
            "m_messageStatus, m_strTime, m_oppositeChaterId, m_contentType, m_chatType, mediaPath, "
            "duration, timeTitleState, belongToDuration, msgId, fileId FROM messageTable "
            "WHERE loginUserId = ? AND m_chatId = ? AND m_contentType IN (1, 2, 3, 6) "
            "ORDER BY m_strTime, rowid",
            -1, &select, nullptr);
        sqlite3_bind_text(select, 1, "5876", -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, kChatBenchPeer, -1, SQLITE_STATIC);
        std::vector<ChatBenchRawRow> rows;
        double total = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The reference is good until the next row is added, which may move the vector's
            // storage; it is not used beyond this pass.
            const ChatBenchRawRow& row = rows.emplace_back(chatBenchRawRow(select));
            const std::string& text = row.body;
            if (row.contentType == ChatContentType::Text) {
                total += chatBenchEmojiCodesIn(*emojiCodes, text);
                // Voice rows fall through both branches and add no height, though they are still
                // copied into the vector.
                total += ui::TextMetrics::measure(text, font, width).height;
            } else if (row.contentType == ChatContentType::Picture) {
                const auto file = os::readFile(os::Sandbox::documents() / "upload" / text);
                int w = 0, h = 0, subsampling = 0, colorspace = 0;
                // A thumbnail that cannot be read leaves the height at 0 and the pass goes on. The
                // header call yields the size without decoding pixels.
                if (file) {
                    tjDecompressHeader3(decompressor, reinterpret_cast<const unsigned char*>(file->data()),
                                        file->size(), &w, &h, &subsampling, &colorspace);
                }
                total += h;
            }
        }
        // Marks the copied rows as used, so the compiler cannot drop the copying as dead work.
        benchmark::DoNotOptimize(rows.data());
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(total);
    }
    tjDestroy(decompressor);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kChatBenchRows));
}
BENCHMARK(OpenChat_raw)->Name("OpenChat5000/raw")->Unit(benchmark::kMillisecond);

// One message arriving on the open screen; its share of the open is what the report compares.
void IncomingMessage(benchmark::State& state) {
    ChatBenchStore::shared();
    // Opened once, outside the timing. The conversation grows by one row per iteration, so a long
    // run measures a list somewhat longer than 5,000.
    const auto view = chatBenchOpen();
    // Can start from zero in each run because each run opens its own view.
    int next = 0;
    for (auto _ : state) {
        // A new object per iteration, since the view is handed a shared pointer and reusing one
        // would change a message already given to it.
        auto row = std::make_shared<ADTChatMessage>();
        row->m_idInDB = std::to_string(9000000 + next++);
        row->m_chatId = kChatBenchPeer;
        row->m_contentType = ChatContentType::Text;
        row->m_strMessageBody = "刚收到的消息(#微笑)";
        // Later than the last stored row at 01:23:19, so the message belongs at the end of the
        // conversation.
        row->m_strTime = "2016-05-04 23:59:59";
        view->addNewMsg(row);
        // Forces the layout within the iteration, so the cost of placing the new row is counted
        // with it.
        view->m_table()->layoutIfNeeded();
        benchmark::DoNotOptimize(view->m_arrMsg().size());
    }
}
BENCHMARK(IncomingMessage)->Name("IncomingMessageOnOpenChat")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return lumesca::bench::runWithRatios(argc, argv); }
