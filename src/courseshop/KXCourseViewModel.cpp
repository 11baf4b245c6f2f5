/*
 * Builds the styled texts that show a course's prices, lecturers, bag count and introduction. The
 * methods keep no state: each takes plain values and returns a finished attributed string, with
 * colours and fonts supplied by the small helpers at the top. Prices are displayed exactly as they
 * were passed in and are converted to an amount only to decide whether the course is free.
 */
#include "courseshop/KXCourseViewModel.h"

#include <vector>

#include "foundation/ColorExpanded.h"
#include "foundation/Money.h"
#include "foundation/StringReplace.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

ui::Color courseViewModelColor(const char* hex) {
    // A colour text that cannot be parsed gives black, so the text still appears.
    return ColorExpanded::colorWithHexString(hex).value_or(ui::Color::black());
}

ui::TextAttributes courseViewModelStyle(const char* hex, std::optional<double> size, bool struck = false) {
    ui::TextAttributes attributes;
    attributes.foregroundColor = courseViewModelColor(hex);
    // Without a size the font is not set here, which leaves it at the attributes' default.
    if (size) {
        attributes.font = ui::Font::system(*size);
    }
    attributes.strikethrough = struck;
    return attributes;
}

ui::TextAttributes courseViewModelStruckGrey(double size) {
    ui::TextAttributes attributes;
    attributes.foregroundColor = ui::Color::lightGray();
    attributes.font = ui::Font::system(size);
    attributes.strikethrough = true;
    return attributes;
}

// Empty segments are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
// segment. The result therefore has at least one element, which getAuthorText relies on for
// names[0].
std::vector<std::string> courseViewModelSplit(const std::string& text, char separator) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + 1) {
        segments.push_back(text.substr(start, found - start));
    }
    segments.push_back(text.substr(start));
    return segments;
}

}  // namespace

bool KXCourseViewModel::isFreePrice(const std::string& price) {
    // The test is on the amount in fen, hundredths of a yuan, not on how the price is written.
    return Money::fenFromYuan(price) == 0;
}

ui::AttributedString KXCourseViewModel::getMyBagTextWithNumber(std::int64_t count) {
    ui::AttributedString text;
    text.append("加入书包 ", courseViewModelStyle(kSecondaryColor, std::nullopt));
    text.append(std::to_string(count), courseViewModelStyle(kHeaderPriceColor, std::nullopt));
    return text;
}

ui::AttributedString KXCourseViewModel::getPriceTextWithNewPrice_oldPrice(const std::string& newPrice,
                                                                          const std::string& oldPrice) {
    const bool free = isFreePrice(newPrice);
    ui::AttributedString text("价格: ");
    // The two prices are compared as text. Old "120" and new "99" show a struck-through ¥120
    // before ¥99; identical texts show the price once.
    if (oldPrice != newPrice) {
        text.append(" ¥" + oldPrice + " ", courseViewModelStruckGrey(10));
    }
    text.append(" ");
    text.append(free ? std::string(kFreeText) : "¥" + newPrice,
                free ? courseViewModelStyle(kFreeColor, 13) : courseViewModelStyle(kHeaderPriceColor, 12));
    return text;
}

ui::AttributedString KXCourseViewModel::getAuthorText(const std::string& authors) {
    const auto names = courseViewModelSplit(authors, ',');
    // Taller screens have room for three names, others for two. With "A,B,C,D" the line ends in
    // "A,B,C等" or "A,B等"; a list within the limit is shown whole, without the suffix.
    const std::size_t limit = ui::Screen::main().height() >= kTallScreenHeight ? 3 : 2;
    if (names.size() <= limit) {
        return ui::AttributedString("主讲人:  " + authors);
    }
    std::string line = "主讲人:  " + names[0];
    for (std::size_t index = 1; index < limit; ++index) {
        line += "," + names[index];
    }
    return ui::AttributedString(line + "等");
}

ui::AttributedString KXCourseViewModel::getMutiPriceTextWithNewPrice_oldPrice(const std::string& newPrice,
                                                                              const std::string& oldPrice) {
    const bool free = isFreePrice(newPrice);
    // Here the current price comes first and the struck-through one follows, as in "99元   120元".
    ui::AttributedString text(free ? std::string(kFreeText) : newPrice + "元",
                              courseViewModelStyle(free ? kFreeColor : kComboPriceColor, 13));
    text.append("   ");
    if (oldPrice != newPrice) {
        text.append(oldPrice + "元", courseViewModelStruckGrey(12));
    }
    return text;
}

ui::AttributedString KXCourseViewModel::getLastTopicIntroduceWithText(const std::string& text) {
    std::string plain = text;
    // The break with its surrounding newlines must go first. "a\n<br/>\nb" becomes "a\nb";
    // replacing the bare tag first would leave three newlines in a row.
    StringReplace::replaceEverywhere(plain, "\n<br/>\n", "\n");
    StringReplace::replaceEverywhere(plain, "<br/>", "\n");
    StringReplace::replaceEverywhere(plain, "<b>", "");
    StringReplace::replaceEverywhere(plain, "</b>", "");
    ui::AttributedString styled(plain);
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Natural;
    paragraph.maximumLineHeight = 60;
    paragraph.lineSpacing = 5;
    paragraph.firstLineHeadIndent = 20;
    // The range is taken from the text after the tags are gone, so the paragraph style covers
    // exactly what is shown.
    styled.addParagraphStyle({0, styled.length()}, paragraph);
    return styled;
}

ui::AttributedString KXCourseViewModel::getComboNewPriceWithText(const std::string& price) {
    // The amount and its unit are separate runs because only the amount carries the price colour.
    ui::AttributedString text(price, courseViewModelStyle(kComboPriceColor, 15));
    text.append("元", courseViewModelStyle(kComboGreyColor, 15));
    return text;
}

ui::AttributedString KXCourseViewModel::getComboOldPriceWithText(const std::string& price) {
    return ui::AttributedString(price + "元", courseViewModelStyle(kComboGreyColor, 11, true));
}

}  // namespace lumesca
