/*
 * Pins down the text a request signature is computed over and how the digest is attached to the
 * fields. The pairs are sorted with runs of digits compared by value, written as name=value with
 * nothing between them, percent-encoded and followed by the salt; addSigdic hashes that text and
 * appends the result as "sig". The signature for ad pages takes the same sorted pairs without salt
 * or encoding. Digests are compared with the test server's own computation as well as with the
 * client's digest function.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/RequestSignature.h"
#include "foundation/SkolvaEncrypt.h"
#include "support/LoopbackApiServer.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

class RequestSignatureTest : public ::testing::Test {
  protected:
    // The two salts differ, so taking one for the other changes the expected text.
    test::ScopedConfig salts_{{{"crypto", {{"signatureSalt", "S4lt"}, {"adsSignatureSalt", "AdSalt123"}}}}};
};

TEST_F(RequestSignatureTest, SignedTextIsTheSortedPairsAndSaltPercentEncoded) {
    struct Case {
        const char* what;
        ApiFields fields;
        const char* expected;
    };
    // In the second row page9 precedes page10 because 9 is less than 10; comparing character by
    // character would put page10 first.
    const Case cases[] = {
        {"nothing but the salt", {}, "S4lt"},
        {"digits by value", {{"page10", "b"}, {"page9", "a"}}, "page9%3Dapage10%3DbS4lt"},
        {"capitals before small letters", {{"area", "1"}, {"Zone", "2"}}, "Zone%3D2area%3D1S4lt"},
        {"space, plus, tilde and star", {{"v", "a b+c~d*e"}}, "v%3Da+b%2Bc%7Ed*eS4lt"},
        {"a literal %20 stays escaped", {{"v", "x%20y"}}, "v%3Dx%2520yS4lt"},
        {"Chinese as UTF-8 bytes", {{"n", "王"}}, "n%3D%E7%8E%8BS4lt"},
        {"commas and equals", {{"extend", "t,1"}}, "extend%3Dt%2C1S4lt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inputStrWithDic(c.fields), c.expected) << c.what;
    }
}

TEST_F(RequestSignatureTest, SignatureIsTheUpperCaseDigestAndReplacesAnEarlierOne) {
    const ApiFields fields{{"commandtype", "getRollAds"}, {"radsType", "2"}};
    const ApiFields signedFields = addSigdic(fields);
    ASSERT_EQ(signedFields.size(), 3u);
    EXPECT_EQ(signedFields.back().first, "sig");
    EXPECT_EQ(signedFields.back().second, SkolvaEncrypt::Skolvamd5(inputStrWithDic(fields)));
    EXPECT_EQ(signedFields.back().second, test::expectedSignature(fields)) << "the servers compute the same";

    // An old "sig" is signed along, then replaced: signing twice gives a different value.
    const ApiFields resigned = addSigdic(signedFields);
    // Still three fields: the old "sig" went into the hashed text but not into the result.
    ASSERT_EQ(resigned.size(), 3u);
    EXPECT_NE(resigned.back().second, signedFields.back().second);
    EXPECT_EQ(resigned.back().second, SkolvaEncrypt::Skolvamd5(inputStrWithDic(signedFields)));
}

TEST_F(RequestSignatureTest, RepeatedNamesKeepTheirOrderSoArrayPairsStayTogether) {
    const ApiFields fields{{"memberlist[][userid]", "7"},
                           {"memberlist[][usertype]", "1"},
                           {"memberlist[][userid]", "3"},
                           {"memberlist[][usertype]", "2"}};
    // Equal names keep their given order: the userids 7 and 3 come first, then the usertypes 1 and
    // 2. Swapping equals would change the signed text.
    const ApiFields sorted = dictionarySort(fields);
    EXPECT_EQ(sorted[0].second, "7");
    EXPECT_EQ(sorted[1].second, "3");
    EXPECT_EQ(sorted[2].second, "1");
    EXPECT_EQ(sorted[3].second, "2");
    const ApiFields signedFields = addSigdic(fields);
    EXPECT_EQ(ApiFields(signedFields.begin(), signedFields.end() - 1), fields)
        << "the wire keeps the given order";
}

TEST_F(RequestSignatureTest, AdPageSignatureHasNeitherSaltNorEncoding) {
    const ApiFields fields{{"b", "x y"}, {"a", "1"}};
    EXPECT_EQ(addAdsSigdic(fields).back().second, SkolvaEncrypt::Skolvamd5("a=1b=x y"));
    EXPECT_EQ(addAdsSigdic(fields).back().second, test::expectedPageSignature(fields))
        << "the web pages' servers compute the same";
    EXPECT_NE(addAdsSigdic(fields).back().second, addSigdic(fields).back().second);
    // This salted and encoded text is a different one from the plain "a=1b=x y" hashed above.
    EXPECT_EQ(inputStrWithAdsDic(fields), "a%3D1b%3Dx+yAdSalt123");
}

TEST(NumericOrder, RunsOfDigitsCompareByValue) {
    EXPECT_TRUE(numericOrderLess("a2", "a10"));
    EXPECT_TRUE(numericOrderLess("a9b", "a10a"));
    EXPECT_FALSE(numericOrderLess("a10", "a9"));
    EXPECT_TRUE(numericOrderLess("x", "x1"));
    // Without this tie-break a01 and a1 would count as equal, and their place in the signed text
    // would depend on the order given.
    EXPECT_TRUE(numericOrderLess("a01", "a1")) << "equal values still have one fixed order";
    EXPECT_FALSE(numericOrderLess("a1", "a01"));
    // Both numbers are too large for a 64-bit integer, so the digits cannot be compared by
    // converting them.
    EXPECT_TRUE(numericOrderLess("n99999999999999999999", "n100000000000000000000")) << "no overflow";
}

}  // namespace
}  // namespace lumesca
