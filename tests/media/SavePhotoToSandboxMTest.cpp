/*
 * Saves small generated pictures through the shared photo store and checks where they land, what
 * they contain and which names are refused. The store keeps the folder chosen by
 * creatPhotoSaveDirectory(), and the later path, save and read calls work inside it, so each test
 * sets up that folder first. Names are given without an extension.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "media/SavePhotoToSandboxM.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

class SavePhotoToSandboxMTest : public test::SandboxFixture {
  protected:
    // One flat colour is enough, as the tests tell pictures apart by their size.
    static img::Bitmap picture(int width, int height) {
        img::Bitmap bitmap(width, height);
        bitmap.fill({30, 160, 90, 255});
        return bitmap;
    }

    SavePhotoToSandboxM& store = SavePhotoToSandboxM::sharedSavePhotoToSandboxM();
};

TEST_F(SavePhotoToSandboxMTest, PhotosGoAsFullQualityJpegsNamedPngInTheChosenFolder) {
    const auto folder = os::Sandbox::documents() / "images";
    ASSERT_TRUE(store.creatPhotoSaveDirectory("images"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(store.imagesPathStr(), folder.string());
    EXPECT_TRUE(store.creatPhotoSaveDirectory("images")) << "an existing folder is fine";
    EXPECT_EQ(store.getSavePhotoPath("class"), folder / "class.png");

    ASSERT_TRUE(store.saveImage_withName(picture(40, 30), "class"));
    const auto bytes = os::readFile(folder / "class.png");
    ASSERT_TRUE(bytes);
    // Must hold before the two bytes below are indexed.
    ASSERT_GE(bytes->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xFF) << "JPEG content despite the extension";
    // FF D8 is the marker that opens a JPEG stream; a PNG would begin with 89 50.
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0xD8);
    const auto read = store.readImageWithName("class");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 40);
    EXPECT_EQ(read->height(), 30);

    ASSERT_TRUE(store.saveImage_withName(picture(8, 6), "class")) << "a photo of the same name is replaced";
    // The width changes from 40 to 8, which shows that the read returns the new picture and not
    // the old one.
    EXPECT_EQ(store.readImageWithName("class")->width(), 8);
    EXPECT_FALSE(store.readImageWithName("missing"));
}

TEST_F(SavePhotoToSandboxMTest, NamesThatWouldLeaveTheFolderAreRefused) {
    ASSERT_TRUE(store.creatPhotoSaveDirectory("images"));
    // Covers an empty name, the folder itself, its parent, a path upwards and a path into a
    // subfolder.
    for (const std::string name : {"", ".", "..", "../escape", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(store.getSavePhotoPath(name).empty());
        EXPECT_FALSE(store.saveImage_withName(picture(4, 4), name));
        EXPECT_FALSE(store.readImageWithName(name));
    }
    // From the images folder, "../escape" would lead to this place in the documents folder.
    EXPECT_FALSE(std::filesystem::exists(os::Sandbox::documents() / "escape.png"));
    EXPECT_FALSE(store.creatPhotoSaveDirectory("../outside"));
    EXPECT_FALSE(std::filesystem::exists(os::Sandbox::home() / "outside"));
}

TEST_F(SavePhotoToSandboxMTest, AFileInTheFoldersPlaceIsNoFolder) {
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // store is called.
    std::ofstream(os::Sandbox::documents() / "images") << "not a folder";
    EXPECT_FALSE(store.creatPhotoSaveDirectory("images"));
    EXPECT_FALSE(store.saveImage_withName(picture(4, 4), "class"));
}

}  // namespace
}  // namespace lumesca
