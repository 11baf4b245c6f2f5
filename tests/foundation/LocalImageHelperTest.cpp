/*
 * Checks how a user's local files are placed, named, saved, shrunk, measured and cleared. A test
 * first writes a login record, since the folder uploadFile/<userId>/file under Documents follows
 * from the user id in it. createUploadFileInDocument must then run before anything is saved,
 * because neither a path lookup nor saveImage makes that folder. Names come from the clock the
 * fixture controls, and source pictures for loading go to the sandbox's tmp folder. The byte-count
 * test needs none of this and runs without the fixture.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/ChatServiceUtil.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/LoginUserUtil.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

class LocalImageHelperTest : public test::SandboxClockFixture {
  protected:
    // Logs a user in by writing the record the paths are built from, so a second call within a
    // test switches users. ASSERT_TRUE needs a function returning void, and its failure leaves
    // only this helper: the calling test goes on.
    static void logInAs(const std::string& userId) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", userId}, {"token", "t-" + userId}}));
    }

    // Writes a one-colour picture of the given size. A repeated name overwrites the earlier file,
    // which the scaling test relies on.
    static std::filesystem::path writePng(const std::string& name, int width, int height) {
        img::Bitmap bitmap(width, height);
        bitmap.fill({10, 20, 30, 255});
        const auto png = img::encodePng(bitmap);
        const std::filesystem::path path = os::Sandbox::tmp() / name;
        // The size is passed along because PNG data contains zero bytes, at which a plain C string
        // would end.
        os::writeFileAtomically(path,
                                std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
        return path;
    }
};

TEST_F(LocalImageHelperTest, EachUserHasAFolderOfHisOwnCreatedAtLogin) {
    logInAs("1001");
    const std::filesystem::path first = LocalImageHelper::getStoredFilePath();
    EXPECT_EQ(first, os::Sandbox::documents() / "uploadFile" / "1001" / "file");
    EXPECT_FALSE(std::filesystem::exists(first)) << "asking for the path creates nothing";
    LocalImageHelper::createUploadFileInDocument();
    EXPECT_TRUE(std::filesystem::is_directory(first));

    // No folder is made for the second user: the path must follow the new record at once, with the
    // old user's path forgotten.
    logInAs("2002");
    EXPECT_EQ(LocalImageHelper::getFinalPath_With("a"),
              (os::Sandbox::documents() / "uploadFile" / "2002" / "file" / "a").string());
}

// What a login finds of the folder, from an empty Documents to a whole one.
struct LocalImageHelperFolderCase {
    const char* found;
    std::vector<std::filesystem::path> folders;
};

TEST_F(LocalImageHelperTest, LoginMakesEachMissingFolderAndKeepsWhatIsThere) {
    logInAs("1001");
    const std::filesystem::path uploads = os::Sandbox::documents() / "uploadFile";
    const std::filesystem::path stored = LocalImageHelper::getStoredFilePath();
    const LocalImageHelperFolderCase cases[] = {
        {"nothing", {}},
        {"the uploads folder alone", {uploads}},
        {"the user's folder without its file folder", {uploads / "1001"}},
        {"the whole folder", {stored}},
    };
    for (const auto& folderCase : cases) {
        SCOPED_TRACE(folderCase.found);
        // Starts each round from nothing, or folders left by the case before would hide one that
        // the call fails to make.
        std::filesystem::remove_all(uploads);
        for (const auto& folder : folderCase.folders) {
            std::filesystem::create_directories(folder);
            // The marker file shows whether a folder was kept: one deleted and made again would be
            // a directory too, but without it.
            os::writeFileAtomically(folder / "kept.txt", "kept");
        }
        LocalImageHelper::createUploadFileInDocument();
        EXPECT_TRUE(std::filesystem::is_directory(stored));
        for (const auto& folder : folderCase.folders) {
            EXPECT_EQ(os::readFile(folder / "kept.txt").value_or(""), "kept") << folder;
        }
    }
}

TEST_F(LocalImageHelperTest, TimeNamesCarryMillisecondsInTheDeviceZone) {
    clock().set(1462367229.120);  // 2016-05-04 13:07:09.120 UTC
    // 13:07 UTC reads as 21:07 because the device zone is eight hours ahead. The milliseconds
    // follow a colon, not a point.
    EXPECT_EQ(LocalImageHelper::getAudioNameFromCurrentTime(), "2016-05-04 21:07:09:120");
    // Two separate calls can agree to the millisecond only while the clock stays where it was set.
    EXPECT_EQ(LocalImageHelper::getPicNameFromCurrentTime(), LocalImageHelper::getfileNameFromCurrentTime());
}

TEST_F(LocalImageHelperTest, SavedImageIsAJpegNamedByTimeOnlyWhenTheFolderExists) {
    logInAs("1001");
    img::Bitmap picture(8, 6);
    picture.fill({200, 10, 10, 255});
    EXPECT_FALSE(LocalImageHelper::saveImage(picture)) << "no folder is made on the fly";

    LocalImageHelper::createUploadFileInDocument();
    const auto name = LocalImageHelper::saveImage(picture);
    ASSERT_TRUE(name);
    // saveImage hands back a bare name, so the path has to be built from it before loading.
    const auto loaded = LocalImageHelper::getImageWithPath(LocalImageHelper::getFinalPath_With(*name));
    ASSERT_TRUE(loaded);
    // The size is compared and not the pixels, as JPEG does not keep colours exactly. At 8x6 the
    // picture is also too small to be shrunk on loading.
    EXPECT_EQ(loaded->width(), 8);
    EXPECT_EQ(loaded->height(), 6);
}

TEST_F(LocalImageHelperTest, LoadedImagesAreBroughtDownTo100PointsOnTheLongerSide) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The longer side sets the factor for both: 200x50 is halved to 100x25, and 50x400 is
    // quartered to 12.5x100, which comes out as 12x100. A picture already within the limit, such
    // as 60x80, is not enlarged.
    for (const Case& c :
         {Case{200, 50, 100, 25}, Case{60, 80, 60, 80}, Case{50, 400, 12, 100}, Case{300, 300, 100, 100}}) {
        const auto image = LocalImageHelper::getImageWithPath(writePng("p.png", c.width, c.height));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(image->height(), c.expectedHeight) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(LocalImageHelper::getImageWithPath(os::Sandbox::tmp() / "missing.png"));
}

TEST_F(LocalImageHelperTest, ClearingKeepsTheFolderAndFinderLeftovers) {
    logInAs("1001");
    LocalImageHelper::createUploadFileInDocument();
    const std::filesystem::path folder = LocalImageHelper::getStoredFilePath();
    ASSERT_TRUE(LocalImageHelper::saveAudioFileWithFileData_withPath("voice", folder / "a.spx"));
    ASSERT_TRUE(LocalImageHelper::saveAudioFileWithFileData_withPath("x", folder / ".DS_Store"));
    std::filesystem::create_directory(folder / "sub");
    // Five bytes of "voice" and one of .DS_Store make 6, told in units of 1024 bytes. The leftover
    // file counts towards the size although clearing spares it; the empty folder adds nothing.
    EXPECT_NEAR(LocalImageHelper::lengthOfSavedPictureFileData(), 6.0 / 1024, 1e-6);

    LocalImageHelper::clearSavedFile();

    EXPECT_TRUE(std::filesystem::exists(folder / ".DS_Store"));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.spx"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
    // The first call removes the file and says so; the second finds nothing to delete. A missing
    // file likewise has size 0 and is no error.
    EXPECT_TRUE(LocalImageHelper::deleteCurrentFile(folder / ".DS_Store"));
    EXPECT_FALSE(LocalImageHelper::deleteCurrentFile(folder / ".DS_Store"));
    EXPECT_EQ(LocalImageHelper::fileSizeAtPath(folder / "gone"), 0u);
}

TEST(LocalImageHelperSizes, ByteCountsReadAsTheirUnit) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "-5 B"},           {0, "0 B"},          {1023, "1023 B"},
        {1024, "1 K"},          {1243135, "1214 K"}, {1243136, "1 M"},
        {1496735743, "1427 M"}, {1496735744, "1 G"}, {5368709120, "5 G"},
    };
    // Counts are rounded to the nearest unit: 1243135 / 1024 is just under 1214 and reads "1214
    // K". One byte more is exactly 1214 x 1024, and there the unit turns to M, with 1.19 shown as
    // 1. The last case exceeds 32 bits, so the count must stay 64-bit.
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(LocalImageHelper::MSpaceOfByte(bytes), text) << bytes;
    }
}

TEST_F(LocalImageHelperTest, ChatSessionValuesAreEmptyUntilTheChatLoginStoresThem) {
    EXPECT_EQ(ChatServiceUtil::sessionId(), "");
    EXPECT_EQ(ChatServiceUtil::userIdForChat(), "");
    // Both values are looked up on each call, so they appear as soon as the keys are stored.
    os::UserDefaults::standard()->setObject("KEY_TCP_SESSIONID", "s-77");
    os::UserDefaults::standard()->setObject("KEY_TCP_USERID", "u-5");
    EXPECT_EQ(ChatServiceUtil::sessionId(), "s-77");
    EXPECT_EQ(ChatServiceUtil::userIdForChat(), "u-5");
}

}  // namespace
}  // namespace lumesca
