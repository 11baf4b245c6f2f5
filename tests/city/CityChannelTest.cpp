/*
 * Checks the pieces the city channel's screens are built from: encrypted detail addresses, the
 * grade list, records read from JSON replies and the section header with its link. Most tests call
 * these pieces directly with small inputs; the header test alone puts a view on screen and taps
 * it. Addresses are verified by decrypting their param back to "user,item" with the fixture's
 * helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "api/ApiEndpoints.h"
#include "city/BWGradeList.h"
#include "city/CategoryTagView.h"
#include "city/CityChannel.h"
#include "city/LocalRollAdsDto.h"
#include "city/ResourceModel.h"
#include "foundation/DES3Util.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace lumesca {
namespace {

using nlohmann::json;

class CityChannelTest : public test::CityFixture {};

// Stays the delegate of both headers in turn, so its list shows which of them reported a tap.
class CityTagListener : public CategoryTagViewDelegate {
  public:
    void moreTapWithIndex(std::int64_t index) override { indexes.push_back(index); }
    std::vector<std::int64_t> indexes;
};

TEST_F(CityChannelTest, DetailAddressesCarryTheEncryptedUserAndItemWithOnlyPlusEscaped) {
    const std::vector<std::pair<CityChannel::DetailKind, std::string>> kinds{
        {CityChannel::DetailKind::News, "infoDetail"},
        {CityChannel::DetailKind::Activity, "activityDetail"},
        {CityChannel::DetailKind::Resource, "resourceDetail"},
    };
    for (const auto& [kind, page] : kinds) {
        const std::string address = CityChannel::detailUrl(kind, "42");
        // rfind with position 0 can match only at the start, so this is a prefix check that leaves
        // the cipher text after "?param=" to the next line.
        EXPECT_EQ(address.rfind(ApiEndpoints::gatewayHost("Tarnwell/resource/cityChannel/" + page) + "?param=", 0), 0u)
            << address;
        EXPECT_EQ(decryptedParam(address), "1001,42");
    }
    // Look through item ids until the cipher text holds each of "+", "/" and "=".
    bool sawPlus = false;
    bool sawSlash = false;
    bool sawEquals = false;
    // Which characters the cipher text holds depends on the id, so ids are tried until all three
    // have turned up. If 399 ids are not enough, the check after the loop fails instead of passing
    // unproved.
    for (int id = 1; id < 400 && !(sawPlus && sawSlash && sawEquals); ++id) {
        // The same text is encrypted apart from the address, to see the characters as they were
        // before escaping.
        const std::string cipher = DES3Util::encryptWithAds("1001," + std::to_string(id));
        const std::string address = CityChannel::detailUrl(CityChannel::DetailKind::News, std::to_string(id));
        const std::string param = address.substr(address.find("?param=") + 7);
        EXPECT_EQ(param.find('+'), std::string::npos) << param;
        sawPlus = sawPlus || cipher.find('+') != std::string::npos;
        // "/" and "=" count as seen only when the param still holds them as they are; an escaped
        // one would leave its flag false.
        sawSlash = sawSlash || (cipher.find('/') != std::string::npos && param.find('/') != std::string::npos);
        sawEquals = sawEquals || (cipher.find('=') != std::string::npos && param.find('=') != std::string::npos);
        EXPECT_EQ(decryptedParam(address), "1001," + std::to_string(id));
    }
    EXPECT_TRUE(sawPlus && sawSlash && sawEquals);
}

TEST_F(CityChannelTest, AnItemRecordsIdIsWrittenAsText) {
    EXPECT_EQ(decryptedParam(CityChannel::detailUrlOfRecord(CityChannel::DetailKind::Activity, {{"id", 77}})), "1001,77");
    EXPECT_EQ(decryptedParam(CityChannel::detailUrlOfRecord(CityChannel::DetailKind::Activity, {{"id", "x9"}})),
              "1001,x9");
    // A record without an id still gives an address, with nothing after the comma.
    EXPECT_EQ(decryptedParam(CityChannel::detailUrlOfRecord(CityChannel::DetailKind::Activity, json::object())),
              "1001,");
}

TEST_F(CityChannelTest, TheGradeListFindsNumbersAndTextsAlike) {
    // Two failed lookups would also compare equal, so the lines below pin one known key to its
    // name and one unknown key to no name.
    EXPECT_EQ(BWGradeList::gradeNameForValue(json(11)), BWGradeList::gradeNameForValue(json("11")));
    EXPECT_TRUE(BWGradeList::gradeNameForKey("5").has_value());
    EXPECT_EQ(BWGradeList::gradeNameForKey("5"), "一年级");
    EXPECT_FALSE(BWGradeList::gradeNameForKey("99").has_value());
    EXPECT_FALSE(BWGradeList::gradeNameForValue(json()).has_value());
    EXPECT_FALSE(BWGradeList::gradeNameForValue(std::nullopt).has_value());
}

TEST_F(CityChannelTest, ResourceFieldsAreTextsWhateverTheReplyHolds) {
    ResourceModel model;
    // Numbers become their text, while null, an array and a missing key all end up as an empty
    // text.
    model.encodeFromDictionary({{"id", 7}, {"price", 12.5}, {"name", nullptr}, {"isinbag", json::array()}});
    EXPECT_EQ(model.resID, "7");
    EXPECT_EQ(model.resPrice, "12.5");
    EXPECT_EQ(model.resName, "");
    EXPECT_EQ(model.resIsinbag, "");
    EXPECT_EQ(model.resReview_file_path, "");

    struct Case {
        json price;
        bool free;
    };
    // Zero as number or text, an empty text and null all mean free. 0.5 guards against cutting the
    // price down to a whole number, which would make it free.
    for (const Case& c : {Case{json(0), true}, Case{json("0"), true}, Case{json(""), true}, Case{json(), true},
                          Case{json("3"), false}, Case{json(0.5), false}}) {
        ResourceModel priced;
        priced.encodeFromDictionary({{"price", c.price}});
        EXPECT_EQ(priced.isFree(), c.free) << c.price.dump();
    }
}

TEST_F(CityChannelTest, AHeadersLinkReportsItsIndexUnlessHidden) {
    const auto listener = std::make_shared<CityTagListener>();
    for (const bool hidden : {false, true}) {
        auto header = ui::make<CategoryTagView>("本地活动", 3, hidden);
        header->setDelegate(listener);
        home->view()->addSubview(header);
        EXPECT_EQ(header->titleLabel()->text(), "本地活动");
        // The tap must land on the visible link and miss the hidden one, so after both rounds
        // index 3 is recorded once.
        EXPECT_EQ(driver->tap(header->moreLabel()), !hidden);
        header->removeFromSuperview();
    }
    EXPECT_EQ(listener->indexes, std::vector<std::int64_t>{3});
}

TEST_F(CityChannelTest, AdRecordsReadTextsAndNumbersAlike) {
    LocalRollAdsDto ad;
    ad.encodeFromDictionary({{"id", 8}, {"url", "http://img.test/8.png"}, {"title", nullptr}});
    EXPECT_EQ(ad.adsID, "8");
    EXPECT_EQ(ad.adsUrl, "http://img.test/8.png");
    EXPECT_EQ(ad.adsTitle, "");
    EXPECT_EQ(ad.adsShare_url, "");
}

}  // namespace
}  // namespace lumesca
