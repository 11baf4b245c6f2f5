/*
 * Checks the helpers that hash a login, save picture and voice bytes under fresh names, fit
 * pictures into a box and read loosely typed JSON fields. The saving tests hand over bytes or a
 * bitmap, take back a name relative to the documents folder, resolve it to a path and look at the
 * file on disk. A failed save gives an empty optional instead of a name. Voice names draw on a
 * counter shared by the whole process, so a test cannot assume where it starts. The lookup tests
 * at the end need no store and work on literal JSON.
 */
#include <filesystem>
#include <set>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/MD5HexString.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Files.h"

namespace lumesca::test {
namespace {

using halyard::OstraUtil;

class OstraUtilTest : public ChatStoreFixture {
  protected:
    // Width and height are those of the stored bitmap, before turning: 1600 by 1200 with Right
    // stands upright as 1200 by 1600.
    static ui::ImagePtr picture(int width, int height, img::Orientation orientation = img::Orientation::Up) {
        auto bitmap = std::make_shared<img::Bitmap>(width, height);
        return ui::Image::withBitmap(bitmap, 1.0, orientation);
    }
};

TEST_F(OstraUtilTest, LoginHashIsTheSaltedDigestOfTheLowerCaseSalt) {
    const std::string password = halyard::MD5HexString("secret");
    // The password goes in already hashed. The lower-cased salt is hashed too before it is
    // appended, so the outer digest covers 64 hex characters, 32 from each.
    const std::string expected = halyard::MD5HexString(password + halyard::MD5HexString("teacher01"));
    EXPECT_EQ(OstraUtil::makePwd_Salt(password, "Teacher01"), expected);
    EXPECT_EQ(OstraUtil::makePwd_Salt(password, "TEACHER01"), expected);
    EXPECT_EQ(expected.size(), 32u);
}

TEST_F(OstraUtilTest, SavedNamesAreUniqueAcrossThreadsWithinOneSecond) {
    std::set<std::string> names;
    std::mutex namesMutex;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int count = 0; count < 50; ++count) {
                const std::vector<std::uint8_t> bytes{1, 2, 3};
                std::optional<std::string> name = OstraUtil::filenameSaveData_Suffix(bytes, ".jpg");
                // The save stays outside the lock so that the threads overlap inside it; the lock
                // guards just the set.
                std::lock_guard lock(namesMutex);
                names.insert(name.value_or("<none>"));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(names.size(), 200u);
    EXPECT_FALSE(names.count("<none>"));
    const std::string one = *names.begin();
    EXPECT_EQ(std::filesystem::path(one).extension(), ".jpg");
    EXPECT_EQ(os::readFile(OstraUtil::getAbsolutePath(one)), std::string("\x01\x02\x03"));
    // Equal arguments must still give different names, so the key alone cannot decide the name.
    EXPECT_NE(OstraUtil::generateTmpFileName_Key2(7), OstraUtil::generateTmpFileName_Key2(7));
}

TEST_F(OstraUtilTest, VoiceNamesCountInEightBitsAndWrap) {
    const std::vector<std::uint8_t> bytes{'O', 'g', 'g'};
    // Read once, before the saves: the search below finds its name if absoluteTime still gives
    // this same millisecond when the counter reaches 127.
    const std::string prefix = fmt::format("upload/{:.0f}", OstraUtil::absoluteTime() * 1000.0);
    std::vector<std::string> names;
    // 256 saves take an eight-bit counter through its full range, so 127 turns up wherever the
    // count began. A shorter loop could miss it.
    for (int count = 0; count < 256; ++count) {
        names.push_back(OstraUtil::filenameFromVoiceData(bytes).value_or(""));
    }
    // The counter is process-wide: find where it reached 127 and read the next two.
    const auto at127 = std::find(names.begin(), names.end(), prefix + "127.opus");
    ASSERT_NE(at127, names.end());
    const std::size_t index = static_cast<std::size_t>(at127 - names.begin());
    // The remainder covers a 127 in the last place: after index 255 comes index 0, which then
    // holds -128, the value the counter started from in this loop.
    EXPECT_EQ(names[(index + 1) % 256], prefix + "-128.opus");
    EXPECT_EQ(os::readFile(OstraUtil::voicePathFromFileName(names[index])), "Ogg");
    EXPECT_EQ(OstraUtil::voiceDataFromFileName(names[index]), "Ogg");
}

TEST_F(OstraUtilTest, AFailedWriteGivesNoName) {
    // The upload folder replaced by a plain file: nothing can be written inside it.
    std::filesystem::remove_all(OstraUtil::documentsFolder() / "upload");
    // The old folder has to be gone first, since a file cannot take the name of a directory. A
    // plain file in the path stops even root, which a read-only folder would not.
    ASSERT_TRUE(os::writeFileAtomically(OstraUtil::documentsFolder() / "upload", "blocker"));
    const std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(OstraUtil::filenameSaveData_Suffix(bytes, ".jpg"));
    EXPECT_FALSE(OstraUtil::filenameFromVoiceData(bytes));
    EXPECT_FALSE(OstraUtil::scaleAndSaveImage_Size(picture(10, 10), {320, 320}));
}

TEST_F(OstraUtilTest, PicturesAreTurnedUprightAndFittedIntoTheBox) {
    // 1600 by 400 is halved to 800 by 200, while 100 by 50 already fits and is not enlarged. The
    // turned case becomes 1200 by 1600 and is then halved to 600 by 800; fitting it before turning
    // would give the same numbers the wrong way round.
    const struct {
        int width;
        int height;
        img::Orientation orientation;
        float savedWidth;
        float savedHeight;
    } cases[] = {
        {100, 50, img::Orientation::Up, 100, 50},
        {1600, 400, img::Orientation::Up, 800, 200},
        {400, 1600, img::Orientation::Up, 200, 800},
        {1600, 1200, img::Orientation::Right, 600, 800},  // a turned camera: sides swap, then fit
    };
    for (const auto& [width, height, orientation, savedWidth, savedHeight] : cases) {
        std::optional<halyard::PhotoInfo> info =
            OstraUtil::scaleAndSaveImage_Size(picture(width, height, orientation), {800, 800});
        ASSERT_TRUE(info) << width << "x" << height;
        EXPECT_EQ(info->width, savedWidth);
        EXPECT_EQ(info->height, savedHeight);
        EXPECT_EQ(info->localPath, OstraUtil::getAbsolutePath(info->filename).string());
        EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(info->localPath)), info->size);
    }
}

TEST_F(OstraUtilTest, PictureMessageStoresAThumbnailAndAPicture) {
    // One picture is scaled twice: by 0.2 to 320 by 240 for the thumbnail and by 0.5 to 800 by 600
    // for the picture itself.
    auto message = halyard::VYMessageFileImage::initWithChatType_ToId_Image(0, "7", picture(1600, 1200));
    EXPECT_EQ(message->thumbmnailWidth, 320);
    EXPECT_EQ(message->thumbnailHeight, 240);
    EXPECT_EQ(message->width, 800);
    EXPECT_EQ(message->height, 600);
    ASSERT_TRUE(message->thumbnailPath && message->localPath);
    EXPECT_TRUE(std::filesystem::exists(*message->thumbnailPath));
    EXPECT_TRUE(std::filesystem::exists(*message->localPath));
    EXPECT_NE(*message->thumbnailPath, *message->localPath);
    EXPECT_GT(message->thumbnailSize, 0);
    EXPECT_GT(message->fileSize, message->thumbnailSize);

    // A null picture still yields a message object, with no thumbnail path and a width of zero.
    auto empty = halyard::VYMessageFileImage::initWithChatType_ToId_Image(0, "7", nullptr);
    EXPECT_FALSE(empty->thumbnailPath);
    EXPECT_EQ(empty->width, 0);
}

TEST(OstraUtilLookupTest, WrongKindsGiveEmptyTextAndZero) {
    const nlohmann::json map = {{"name", "Li"}, {"count", 12}, {"ratio", 2.7}, {"flag", true},
                                {"digits", "42 apples"}, {"none", nullptr}, {"list", {1, 2}}};
    const struct {
        const char* key;
        std::string text;
        std::int32_t number;
    } cases[] = {{"name", "Li", 0},      {"count", "", 12}, {"ratio", "", 2},  {"flag", "", 1},
                 {"digits", "42 apples", 42}, {"none", "", 0},   {"list", "", 0}, {"missing", "", 0}};
    // Both readers see each key. Text comes from JSON strings alone, while the number reader also
    // takes leading digits ("42 apples" gives 42), cuts 2.7 to 2 and reads true as 1. A null value
    // and a missing key look the same.
    for (const auto& [key, text, number] : cases) {
        EXPECT_EQ(OstraUtil::GetDicString_Key(map, key), text) << key;
        EXPECT_EQ(OstraUtil::GetDicInt_Key(map, key), number) << key;
    }
    // Here the container itself is of the wrong kind: an array is not searched for the key, and
    // the text "12" is not read as a number.
    EXPECT_EQ(OstraUtil::GetDicString_Key(nlohmann::json::array({"name"}), "name"), "");
    EXPECT_EQ(OstraUtil::GetDicInt_Key(nlohmann::json("12"), "name"), 0);
}

// Cut to 32 bits, 2^32 + 1 would read as 1: a login reply's user id as somebody else's.
TEST(OstraUtilLookupTest, IntegersBeyondThirtyTwoBitsGiveZero) {
    const nlohmann::json map = {{"id", 4294967297LL},       {"idText", "4294967297"},
                                {"negative", -4294967297LL}, {"unsigned", 18446744073709551615ULL},
                                {"real", 1e300},             {"nan", "nan"},
                                {"largest", 2147483647},     {"smallest", "-2147483648"}};
    // The two limits must still pass, or a reader that gives zero for large values too early would
    // go unnoticed. The smallest is written as a difference because 2147483648 does not fit a
    // 32-bit int before the minus applies.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"id", 0},   {"idText", 0},          {"negative", 0},           {"unsigned", 0},
        {"real", 0}, {"nan", 0},             {"largest", 2147483647},   {"smallest", -2147483647 - 1},
    };
    for (const auto& [key, number] : cases) {
        EXPECT_EQ(OstraUtil::GetDicInt_Key(map, key), number) << key;
    }
}

}  // namespace
}  // namespace lumesca::test
