/*
 * Checks the sandbox folders and the calls that read and replace files in them. A file is replaced
 * either in one call or, when other code writes the content, in two steps: a hidden file is made
 * beside the target and later takes its name. After success and failure the tests list the folder
 * to see that no hidden file stays behind.
 */
#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Sandbox.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnvironment.h"

namespace os {
namespace {

using lumesca::test::ScopedEnvironment;

// directory_iterator also lists names that start with a dot, so a forgotten temporary file shows
// up. Its order is unspecified, so a caller that expects several names would have to sort them.
std::vector<std::string> entriesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class SandboxTest : public lumesca::test::SandboxFixture {};

TEST_F(SandboxTest, FoldersLiveUnderTheHomeAndAreMadeOnFirstUse) {
    const struct {
        std::function<std::filesystem::path()> folder;
        const char* relative;
    } cases[] = {
        {Sandbox::documents, "Documents"},
        {Sandbox::library, "Library"},
        {Sandbox::caches, "Library/Caches"},
        {Sandbox::preferences, "Library/Preferences"},
        {Sandbox::tmp, "tmp"},
    };
    for (const auto& each : cases) {
        const auto expected = home() / each.relative;
        // Removed first, so the folder can only be there if the call made it. Removing Library
        // takes Caches and Preferences along.
        std::filesystem::remove_all(expected);
        EXPECT_EQ(each.folder(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << each.relative;
    }
}

TEST_F(SandboxTest, AFolderWhoseParentsAreGoneIsMadeWithThem) {
    std::filesystem::remove_all(home());
    EXPECT_EQ(Sandbox::caches(), home() / "Library" / "Caches");
    EXPECT_TRUE(std::filesystem::is_directory(home() / "Library" / "Caches"));
    std::filesystem::remove_all(home() / "Library");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::preferences()));
}

TEST_F(SandboxTest, WithoutAnOverrideTheHomeComesFromTheEnvironment) {
    // Clears the override, so the sandbox must now look at the environment. The fixture's own
    // home() still gives the test folder.
    Sandbox::setHome({});
    const auto configured = home() / "configured";
    {
        // LUMESCA_HOME is used as it stands, while the two fallbacks below get a lumesca folder
        // added.
        ScopedEnvironment lumescaHome("LUMESCA_HOME", configured.c_str());
        EXPECT_EQ(Sandbox::home(), configured);
    }
    {
        ScopedEnvironment lumescaHome("LUMESCA_HOME", nullptr);
        ScopedEnvironment dataHome("XDG_DATA_HOME", (home() / "data").c_str());
        EXPECT_EQ(Sandbox::home(), home() / "data" / "lumesca");
    }
    {
        ScopedEnvironment lumescaHome("LUMESCA_HOME", nullptr);
        // A relative XDG_DATA_HOME is passed over, and the search goes on to HOME.
        ScopedEnvironment dataHome("XDG_DATA_HOME", "relative/paths/are/ignored");
        ScopedEnvironment userHome("HOME", (home() / "user").c_str());
        EXPECT_EQ(Sandbox::home(), home() / "user" / ".local" / "share" / "lumesca");
    }
    // Puts the override back, so that later calls do not follow the environment to a real home.
    Sandbox::setHome(home());
    EXPECT_EQ(Sandbox::home(), home());
}

TEST_F(SandboxTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    const auto file = Sandbox::documents() / "note.txt";
    ASSERT_TRUE(writeFileAtomically(file, "first"));
    // The length counts 6 letters, the nul and 10 more characters. Without it the string would end
    // at the nul, and a write that stops there would go unnoticed.
    ASSERT_TRUE(writeFileAtomically(file, std::string("second\0with a nul", 17)));
    EXPECT_EQ(readFile(file), std::string("second\0with a nul", 17));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(entriesIn(Sandbox::documents()), std::vector<std::string>{"note.txt"});
}

TEST_F(SandboxTest, AtomicWriteFailsCleanlyWhereItCannotWrite) {
    // A missing parent makes the write fail, unlike the sandbox folders, which are made on use.
    EXPECT_FALSE(writeFileAtomically(home() / "missing-folder" / "file", "bytes"));
    EXPECT_FALSE(std::filesystem::exists(home() / "missing-folder"));

    const auto folder = Sandbox::documents() / "taken";
    std::filesystem::create_directories(folder / "child");
    EXPECT_FALSE(writeFileAtomically(folder, "a folder is not replaced by a file"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "child"));
    EXPECT_EQ(entriesIn(Sandbox::documents()), std::vector<std::string>{"taken"});
}

TEST_F(SandboxTest, AFileWrittenByOthersBesideItsNameTakesItWholeOnceFlushed) {
    const auto file = Sandbox::documents() / "store.db";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    const auto hidden = makeHiddenFileBeside(file);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->parent_path(), Sandbox::documents());
    EXPECT_TRUE(hidden->filename().string().starts_with(".store.db.")) << *hidden;
    EXPECT_EQ(std::filesystem::status(*hidden).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(readFile(file), "old") << "nothing takes the name before it is published";

    // The hidden file exists already, so opening it with "w" just empties it. It must be closed
    // before it is published, because fputs may leave the bytes in a buffer.
    std::FILE* written = std::fopen(hidden->c_str(), "w");
    ASSERT_NE(written, nullptr);
    std::fputs("new", written);
    std::fclose(written);
    ASSERT_TRUE(publishFile(*hidden, file));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(entriesIn(Sandbox::documents()), std::vector<std::string>{"store.db"});
}

TEST_F(SandboxTest, AFileThatCannotTakeItsNameIsRemoved) {
    const auto folder = Sandbox::documents() / "taken";
    std::filesystem::create_directories(folder / "child");
    const auto hidden = makeHiddenFileBeside(folder);
    ASSERT_TRUE(hidden);
    // publishFile takes charge of the hidden file even when it fails: the file is gone afterwards,
    // and the caller has nothing to clean up.
    EXPECT_FALSE(publishFile(*hidden, folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "child"));
    EXPECT_EQ(entriesIn(Sandbox::documents()), std::vector<std::string>{"taken"});

    EXPECT_EQ(makeHiddenFileBeside(home() / "missing-folder" / "file"), std::nullopt);
    EXPECT_EQ(makeHiddenFileBeside(Sandbox::documents() / ".."), std::nullopt);
}

TEST_F(SandboxTest, ReadingGivesNothingForWhatIsNotARegularFile) {
    EXPECT_EQ(readFile(home() / "missing"), std::nullopt);
    EXPECT_EQ(readFile(Sandbox::documents()), std::nullopt);
    ASSERT_TRUE(writeFileAtomically(Sandbox::tmp() / "empty", ""));
    // An empty file gives an empty text, which stays distinct from the nullopt of a missing one.
    EXPECT_EQ(readFile(Sandbox::tmp() / "empty"), std::string());
}

}  // namespace
}  // namespace os
