/*
 * Checks that a JSON model saved under a key reads back unchanged, even after the defaults are
 * reloaded, and that a key without a readable archive gives nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"
#include "vtrexpress/VTREFileUtil.h"

namespace vtre {
namespace {

using nlohmann::json;

class VTREFileUtilTest : public lumesca::test::SandboxFixture {};

TEST_F(VTREFileUtilTest, StoredObjectComesBackEqualAfterARestart) {
    const json model = {
        {"name", "王老师"}, {"none", nullptr}, {"list", json::array({1, 2.5, nullptr, true})}};
    VTREFileUtil::saveContentWithModel_andKey(model, "teacher");
    EXPECT_EQ(VTREFileUtil::getModelWithKey("teacher"), model);

    // Without this reset, the second read could be answered from memory and would prove nothing
    // about the file.
    os::UserDefaults::resetAll();  // read again from the file
    EXPECT_EQ(VTREFileUtil::getModelWithKey("teacher"), model);

    VTREFileUtil::removeModelWithKey("teacher");
    EXPECT_EQ(VTREFileUtil::getModelWithKey("teacher"), std::nullopt);
}

TEST_F(VTREFileUtilTest, NothingComesBackForAKeyWithoutAnArchive) {
    os::UserDefaults::standard()->setObject("plain", "{\"a\":1}");
    // This value has the shape of stored data, but its content cannot be decoded; "plain" above is
    // valid JSON text that was not stored as an archive.
    os::UserDefaults::standard()->setObject("notBase64", {{"$data", "***"}});
    for (const char* key : {"missing", "plain", "notBase64"}) {
        EXPECT_EQ(VTREFileUtil::getModelWithKey(key), std::nullopt) << key;
    }
}

TEST_F(VTREFileUtilTest, AnObjectWithNoExactFormLeavesTheKeyAsItWas) {
    VTREFileUtil::saveContentWithModel_andKey(json::array({1}), "model");
    // NaN has no JSON form, so this save must not touch the [1] stored just before.
    VTREFileUtil::saveContentWithModel_andKey({{"n", std::nan("")}}, "model");
    EXPECT_EQ(VTREFileUtil::getModelWithKey("model"), json::array({1}));
}

}  // namespace
}  // namespace vtre
