#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HalyardFixture.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYMessageText.h"

namespace lumesca::test {

// The kit's fixture with the clock at 1,500,000,000 s as the standard time, a fresh id generator and no open chat store; the
// store is closed again afterwards.
class ChatStoreFixture : public HalyardFixture {
  protected:
    static constexpr double kStartSeconds = 1500000000.0;

    void SetUp() override;
    void TearDown() override;

    // Opens the user's store and waits until it is open.
    static std::shared_ptr<halyard::MTDatabase> openStore(const std::string& name);
    // Runs everything queued on the database queue so far.
    static void drainDatabaseQueue();
    // A text message from this device to `toId`.
    static std::shared_ptr<halyard::VYMessageText> outgoingText(const std::string& toId, const std::string& text,
                                                                std::int32_t chatType = 0);
    // What the sqlite3 program prints for the query on the file.
    static std::string sqlite3(const std::filesystem::path& file, const std::string& query);
};

std::vector<std::uint8_t> hexBytes(const std::string& hex);
std::string toHex(const std::vector<std::uint8_t>& bytes);

}  // namespace lumesca::test
