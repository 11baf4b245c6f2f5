/*
 * Gives each test a chat store environment of its own, with a fixed clock that also serves as the
 * standard time, a restarted id generator and no open store. Opening and closing the store go
 * through the database queue, so the helpers drain it before they rely on the result. The hex
 * helpers turn byte literals into vectors and back for comparing frames.
 */
#include "ChatStoreFixture.h"

#include <cctype>

#include <fmt/format.h>

#include "halyard/MessageIdGenerator.h"
#include "halyard/StandardTime.h"
#include "platform/os/Clock.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"

namespace lumesca::test {

// The base fixture comes first, as it provides the clock set here. The standard time reads that
// clock on every call, so advancing the clock moves both.
void ChatStoreFixture::SetUp() {
    HalyardFixture::SetUp();
    clock().set(kStartSeconds);
    halyard::setStandardTimeSource([] { return static_cast<std::int32_t>(os::now()); });
    halyard::MTDatabase::destroy();
    halyard::MessageIdGenerator::startNewRun();
}

void ChatStoreFixture::TearDown() {
    // Queued store work must finish before the store is destroyed beneath it.
    drainDatabaseQueue();
    halyard::MTDatabase::destroy();
    halyard::MessageIdGenerator::startNewRun();
    halyard::setStandardTimeSource(nullptr);
    HalyardFixture::TearDown();
}

std::shared_ptr<halyard::MTDatabase> ChatStoreFixture::openStore(const std::string& name) {
    halyard::MTDatabase::initDatabaseWithName(name);
    drainDatabaseQueue();
    return halyard::MTDatabase::instance();
}

void ChatStoreFixture::drainDatabaseQueue() {
    // The empty task returns only once it has had its turn, after the work queued before it.
    halyard::MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
}

std::shared_ptr<halyard::VYMessageText> ChatStoreFixture::outgoingText(const std::string& toId,
                                                                       const std::string& text,
                                                                       std::int32_t chatType) {
    auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(chatType, toId, text);
    message->fromid = "1001";
    return message;
}

// Failures come back as text in angle brackets, so a comparison with the expected rows fails and
// shows the reason.
std::string ChatStoreFixture::sqlite3(const std::filesystem::path& file, const std::string& query) {
    std::unique_ptr<ChildProcess> child = ChildProcess::start("/usr/bin/sqlite3", {file.string(), query});
    if (!child) {
        return "<sqlite3 did not start>";
    }
    if (!child->readToEnd(60.0) || child->wait(60.0) != 0) {
        return "<sqlite3 failed>\n" + childExitReport(*child);
    }
    return child->output();
}

// Everything that is not a hex digit is skipped, so spacing is free: "a4 31" becomes the bytes a4
// and 31. A single digit left at the end is dropped.
std::vector<std::uint8_t> hexBytes(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char character : hex) {
        if (std::isxdigit(static_cast<unsigned char>(character))) {
            digits += character;
        }
    }
    for (std::size_t index = 0; index + 1 < digits.size(); index += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(index, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes lower-case pairs with one space between them. Literals compared with the result must have
// exactly this form.
std::string toHex(const std::vector<std::uint8_t>& bytes) {
    std::string hex;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index != 0) {
            hex += ' ';
        }
        hex += fmt::format("{:02x}", bytes[index]);
    }
    return hex;
}

}  // namespace lumesca::test
