/*
 * Checks the app's shipped facts and the lookup of resource files. Facts can be replaced by
 * setters and come back on reset. Resources are searched first in the folder named by an
 * environment variable, then in the source tree, so the lookup tests build that folder inside the
 * sandbox before they set the variable.
 */
#include "platform/os/Bundle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/Files.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnvironment.h"

namespace os {
namespace {

using lumesca::test::ScopedEnvironment;

class BundleTest : public lumesca::test::SandboxFixture {};

TEST_F(BundleTest, ShippedFactsComeFromInfoPlist) {
    const auto& bundle = Bundle::main();
    EXPECT_EQ(bundle.identifier(), "com.telmora.lumesca");
    EXPECT_EQ(bundle.shortVersion(), "4.2.0");
    EXPECT_EQ(bundle.build(), "420");
}

TEST_F(BundleTest, FactsCanBeSetAndReset) {
    auto& bundle = Bundle::main();
    bundle.setIdentifier("com.example.other");
    bundle.setShortVersion("5.0.1");
    bundle.setBuild("501");
    EXPECT_EQ(bundle.identifier(), "com.example.other");
    EXPECT_EQ(bundle.shortVersion(), "5.0.1");
    EXPECT_EQ(bundle.build(), "501");
    // The setters change the object behind main(), so without a reset the made-up facts could
    // reach a later test.
    bundle.reset();
    EXPECT_EQ(bundle.shortVersion(), "4.2.0");
}

TEST_F(BundleTest, ResourcesAreFoundInTheConfiguredFolderFirstThenInTheSourceTree) {
    const auto overrides = home() / "resources";
    std::filesystem::create_directories(overrides / "emoji");
    ASSERT_TRUE(writeFileAtomically(overrides / "Info.plist", "override"));
    ASSERT_TRUE(writeFileAtomically(overrides / "emoji" / "table.plist", "nested"));
    ASSERT_TRUE(writeFileAtomically(overrides / "README", "no type"));
    ScopedEnvironment resources("LUMESCA_RESOURCES", overrides.c_str());

    // The type may come with or without its dot, the name may hold a folder, and an empty type
    // adds no dot.
    EXPECT_EQ(Bundle::main().resourcePath("Info", "plist"), overrides / "Info.plist");
    EXPECT_EQ(Bundle::main().resourcePath("Info", ".plist"), overrides / "Info.plist");
    EXPECT_EQ(Bundle::main().resourcePath("emoji/table", "plist"), overrides / "emoji" / "table.plist");
    EXPECT_EQ(Bundle::main().resourcePath("README", ""), overrides / "README");

    std::filesystem::remove(overrides / "Info.plist");
    const auto fromSource = Bundle::main().resourcePath("Info", "plist");
    ASSERT_TRUE(fromSource.has_value());
    // The override folder is called resources too, but its file was just deleted, so the existence
    // check below shows that another folder answered.
    EXPECT_EQ(fromSource->parent_path().filename(), "resources");
    EXPECT_TRUE(std::filesystem::exists(*fromSource));
}

TEST_F(BundleTest, NamesThatAreMissingOrLeaveTheResourceFoldersFindNothing) {
    const auto overrides = home() / "resources";
    std::filesystem::create_directories(overrides);
    ASSERT_TRUE(writeFileAtomically(home() / "outside.plist", "outside"));
    ScopedEnvironment resources("LUMESCA_RESOURCES", overrides.c_str());

    // outside.plist really exists one level above the folder, so both names ending in outside
    // would reach it if they were simply joined to the path. An absolute name such as /etc/passwd
    // would replace the folder altogether in a std::filesystem join.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"NoSuchResource", "plist"}, {"", ""},   {"../outside", "plist"}, {"a/../../outside", "plist"},
        {"/etc/passwd", ""},         {"..", ""}, {"emoji", ""},
    };
    std::filesystem::create_directories(overrides / "emoji");  // a folder is not a resource file
    for (const auto& each : cases) {
        EXPECT_EQ(Bundle::main().resourcePath(each.name, each.type), std::nullopt) << each.name;
    }
}

}  // namespace
}  // namespace os
