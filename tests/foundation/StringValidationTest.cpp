/*
 * Checks the validators for addresses, phone and car numbers, identity numbers, account names,
 * passwords and free patterns. Validators that take just a text run through expectCases with a
 * table of texts and verdicts. Those with length limits and flags are wrapped in a small lambda
 * that fixes the limits, so that each line shows only what varies.
 */
#include "foundation/StringValidation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumesca {
namespace {

struct ValidationCase {
    std::string text;
    bool valid;
};

// Takes a plain function pointer, so it fits validators that need nothing but the text. A failed
// row does not stop the rest, and the quotes in the message make empty texts and blanks at the
// ends visible.
void expectCases(bool (*validator)(std::string_view), const std::vector<ValidationCase>& cases) {
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(validator(text), valid) << '"' << text << '"';
    }
}

// The ending after the last dot is limited in length: one letter and six letters fail, three pass.
TEST(StringValidationTest, Email) {
    expectCases(StringValidation::isValidEmail, {{"a.b_c%d+e-f@mail.example.com", true},
                                                 {"teacher@school.edu", true},
                                                 {"a@b.c", false},
                                                 {"a@b.museum", false},
                                                 {"@b.com", false},
                                                 {"a b@c.com", false},
                                                 {"", false}});
}

// The first three digits decide along with the length: 147 and 155 pass while their neighbours 146
// and 154 fail, and ten or twelve digits fail whatever the prefix.
TEST(StringValidationTest, MobileNumbersOfTheListedPrefixes) {
    expectCases(StringValidation::isValidPhoneNum, {{"13812345678", true},
                                                    {"14712345678", true},
                                                    {"15512345678", true},
                                                    {"15412345678", false},
                                                    {"14612345678", false},
                                                    {"17012345678", true},
                                                    {"18012345678", true},
                                                    {"12012345678", false},
                                                    {"138123456789", false},
                                                    {"1381234567", false}});
}

TEST(StringValidationTest, CarNumbersAndWebAddresses) {
    // Six characters starting with a letter; the underscore in "ab_12C" is allowed among the rest.
    expectCases(StringValidation::isValidCarNo,
                {{"A12345", true}, {"ab_12C", true}, {"1A2345", false}, {"A1234", false}});
    expectCases(StringValidation::isValidUrl, {{"http://a.com", true},
                                               {"https://school.example/p?q=1", true},
                                               {"ftp://a.com", false},
                                               {"http://a com.cn", false},
                                               {"http://localhost", false}});
}

TEST(StringValidationTest, IpAddressesHaveFourNumbersUpTo255) {
    expectCases(StringValidation::isValidIP, {{"192.168.1.1", true},
                                              {"0.0.0.0", true},
                                              {"255.255.255.255", true},
                                              {"192.168.1.256", false},
                                              {"1.2.3", false},
                                              {"1.2.3.4.5", false},
                                              {"1.2.3.1000", false},
                                              {"a.b.c.d", false}});
}

// The long form holds a six-digit region, an eight-digit birth date, three digits and a check
// character. For the first number the weighted digit sum is 167, which leaves 2 modulo 11 and so
// calls for X; ending in 003 the sum is 169, which leaves 4 and calls for 8. The rows for 29
// February 2001 and 1900 carry a matching check character, so it is the date that has them
// refused. The 15-character form has no check character and a two-digit year read as 19xx.
TEST(StringValidationTest, IdentityNumbers) {
    expectCases(StringValidation::isValidIdCardNum,
                {
                    {"11010519491231002X", true},
                    {"11010519491231002x", true},     // check character written in lower case
                    {" 440304199001011233\n", true},  // blanks at the ends are ignored
                    {"110105194912310038", true},
                    {"110105194912310039", false},  // wrong check character
                    {"110105200002290013", true},   // 29 February 2000
                    {"110105200402290012", true},   // 29 February 2004
                    {"110105200102290010", false},  // 2001 has no 29 February
                    {"110105190002290017", false},  // nor has 1900
                    {"100105194912310035", false},  // region 10 does not exist
                    {"110105185012310035", false},  // born before 1900
                    {"110105491231002", true},      // 15 characters, 31 December 1949
                    {"110105480229002", true},      // 29 February 1948
                    {"110105490229002", false},     // 1949 has no 29 February
                    {"110105000229002", false},     // nor has 1900
                    {"11010549123100", false},      // 14 characters
                    {"11010519491231002Y", false},
                });
}

TEST(StringValidationTest, AccountNamesCountTheirWholeLength) {
    // Fixes the limits at 6 and 12 characters. The last flag refuses a leading digit but not a
    // leading underscore.
    const auto validName = [](std::string_view text, bool chinese, bool letterFirst) {
        return StringValidation::isValidWithMinLenth_maxLenth_containChinese_firstCannotBeDigtal(
            text, 6, 12, chinese, letterFirst);
    };
    EXPECT_TRUE(validName("abc123", false, true));
    EXPECT_TRUE(validName("_bcdefghijkl", false, true));
    EXPECT_FALSE(validName("abc12", false, true));
    EXPECT_FALSE(validName("abcdefghijklm", false, true));
    EXPECT_FALSE(validName("1abc12", false, true));
    EXPECT_TRUE(validName("123456", false, false));
    EXPECT_FALSE(validName("12345", false, false)) << "five characters are too few for a minimum of six";
    EXPECT_TRUE(validName("123456789012", false, false));
    EXPECT_FALSE(validName("1234567890123", false, false));
    // Six characters but 16 bytes in UTF-8: a length counted in bytes would exceed the maximum of
    // 12.
    EXPECT_TRUE(validName("a张三李四五", true, true));
    EXPECT_FALSE(validName("a张三李四五", false, true));
    EXPECT_FALSE(validName("abc-12", false, true));
}

TEST(StringValidationTest, PasswordsNeedWhatIsAskedAndTakeExtraCharactersLiterally) {
    // Fixes 6 to 16 characters, no Chinese, at least one digit and one letter, and any first
    // character. What varies is the set of extra characters allowed.
    const auto validPassword = [](std::string_view text, std::string_view others) {
        return StringValidation::
            isValidWithMinLenth_maxLenth_containChinese_containDigtal_containLetter_containOtherCharacter_firstCannotBeDigtal(
                text, 6, 16, false, true, true, others, false);
    };
    EXPECT_TRUE(validPassword("abc123", ""));
    EXPECT_FALSE(validPassword("abcdef", "")) << "no digit";
    EXPECT_FALSE(validPassword("123456", "")) << "no letter";
    EXPECT_FALSE(validPassword("ab12", "")) << "too short";
    EXPECT_FALSE(validPassword("abc123abc123abc12", "")) << "too long";
    EXPECT_TRUE(validPassword("ab12!@", "!@#"));
    EXPECT_FALSE(validPassword("ab12$%", "!@#"));
    // Inside a pattern's brackets "-" and "]" have a meaning of their own, so they must be taken
    // literally for this to pass.
    EXPECT_TRUE(validPassword("ab12-]", "-]"));
    // "#" lies between "!" and "~" in ASCII, so reading the set as a range would let it through.
    EXPECT_FALSE(validPassword("ab12##", "!-~")) << "\"!-~\" is three characters, not a range";
    EXPECT_TRUE(validPassword("ab12~-", "!-~"));

    // The same rules with the last flag on: the leading "1" is the reason for refusal, as length,
    // digit and letter are all in order.
    EXPECT_FALSE(
        StringValidation::
            isValidWithMinLenth_maxLenth_containChinese_containDigtal_containLetter_containOtherCharacter_firstCannotBeDigtal(
                "1abcde", 6, 16, false, true, true, "", true));
    EXPECT_TRUE(
        StringValidation::
            isValidWithMinLenth_maxLenth_containChinese_containDigtal_containLetter_containOtherCharacter_firstCannotBeDigtal(
                "中文ab12", 6, 16, true, true, true, "", false));
}

TEST(StringValidationTest, AnyPatternMatchesTheWholeText) {
    EXPECT_TRUE(StringValidation::isValidateWithRegex("abc", "[a-c]+"));
    // A search would find "abc" inside the text; the match has to cover the final "d" as well.
    EXPECT_FALSE(StringValidation::isValidateWithRegex("abcd", "[a-c]+"));
    EXPECT_TRUE(StringValidation::isValidateWithRegex("班级", "\\w+"))
        << "Chinese characters are word characters";
    // The malformed pattern has to end in false, not in an exception that reaches the caller.
    EXPECT_FALSE(StringValidation::isValidateWithRegex("abc", "([a-c")) << "a broken pattern matches nothing";
}

}  // namespace
}  // namespace lumesca
