/*
 * Sorts a chat's members into teachers and lettered parents and presents the result as a table.
 * of() does the sorting once; the counts, memberAt() and the header and footer builders then only
 * read the stored lists. Section 0 stands for the teachers even when there are none, and section n
 * above 0 for entry n - 1 of both parents and letters, so those two lists have to keep the same
 * length and order. memberAt(), rowCount() and headerView() answer a position outside the lists
 * with null or zero.
 */
#include "chat/ChatMemberSections.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "contacts/ContactGrouping.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/SortByFirstChat.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr const char* kChatMemberOtherLetter = "#";
constexpr double kChatMemberCountBarHeight = 40;
constexpr double kChatMemberLetterBarHeight = 30;
// Close to zero but not zero: letter sections show practically no footer, and footerView() gives
// them no view.
constexpr double kChatMemberNoFooter = 0.01;

// Slot 0 is "A", slot 25 is "Z" and slot 26 takes the rest. of() relies on this order both to file
// a parent and to order the sections.
std::array<std::string, 27> chatMemberAlphabet() {
    std::array<std::string, 27> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        letters[static_cast<std::size_t>(letter - 'A')] = std::string(1, letter);
    }
    letters[26] = kChatMemberOtherLetter;
    return letters;
}

}  // namespace

// A lower-case result is raised, 'm' to 'M', because the search in of() compares with capitals
// exactly. Other characters pass through unchanged.
std::string ChatMemberSections::letterOf(const std::string& name) {
    char letter = SortByFirstChat::indexLetterOfName(name);
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    return std::string(1, letter);
}

ChatMemberSections ChatMemberSections::of(const Contacters& members) {
    ChatMemberSections sections;
    const auto alphabet = chatMemberAlphabet();
    std::array<Contacters, 27> byLetter;
    for (const auto& member : members) {
        // Null entries are dropped here, so the counts leave them out and a null from memberAt()
        // means a position outside the lists.
        if (!member) {
            continue;
        }
        if (!ContactGrouping::isParent(*member)) {
            sections.teachers.push_back(member);
            continue;
        }
        const std::string letter = letterOf(member->m_strName);
        const auto slot = std::find(alphabet.begin(), alphabet.end(), letter);
        // The offset in the alphabet is the slot: "C" is found at 2. A letter that is not found
        // goes to slot 26, and appending keeps the input order within a slot.
        byLetter[static_cast<std::size_t>(slot == alphabet.end() ? 26 : slot - alphabet.begin())].push_back(member);
    }
    // Walking the slots in order yields A to Z and then "#", and skipping empty ones closes the
    // gaps: parents under A and M alone give letters {"A", "M"}, shown as sections 1 and 2. Both
    // lists grow together, which keeps their indexes matched.
    for (std::size_t index = 0; index < alphabet.size(); ++index) {
        if (!byLetter[index].empty()) {
            sections.letters.push_back(alphabet[index]);
            sections.parents.push_back(std::move(byLetter[index]));
        }
    }
    return sections;
}

std::size_t ChatMemberSections::parentCount() const {
    std::size_t count = 0;
    for (const auto& group : parents) {
        count += group.size();
    }
    return count;
}

std::shared_ptr<ADTIMContacter> ChatMemberSections::memberAt(int section, int row) const {
    // Negative positions are turned away first, so the casts to std::size_t below work on real
    // offsets. With letters "A" and "M", section 2 row 0 then reads parents[1][0], the first
    // parent under "M".
    if (section < 0 || row < 0) {
        return nullptr;
    }
    const Contacters* list = section == 0 ? &teachers
                             : static_cast<std::size_t>(section - 1) < parents.size()
                                 ? &parents[static_cast<std::size_t>(section - 1)]
                                 : nullptr;
    if (!list || static_cast<std::size_t>(row) >= list->size()) {
        return nullptr;
    }
    return (*list)[static_cast<std::size_t>(row)];
}

int ChatMemberSections::sectionCount() const {
    return 1 + static_cast<int>(parents.size());
}

int ChatMemberSections::rowCount(int section) const {
    if (section == 0) {
        return static_cast<int>(teachers.size());
    }
    const auto index = static_cast<std::size_t>(section - 1);
    // For a negative section the index above wraps to a huge number; testing section > 0 first
    // keeps it from being used.
    return section > 0 && index < parents.size() ? static_cast<int>(parents[index].size()) : 0;
}

double ChatMemberSections::headerHeight(int section) const {
    return section == 0 ? kChatMemberCountBarHeight : kChatMemberLetterBarHeight;
}

double ChatMemberSections::footerHeight(int section) const {
    return section == 0 ? kChatMemberCountBarHeight : kChatMemberNoFooter;
}

std::shared_ptr<ui::View> ChatMemberSections::headerView(int section) const {
    if (section == 0) {
        return countBar("老师", teachers.size());
    }
    const auto index = static_cast<std::size_t>(section - 1);
    return section > 0 && index < letters.size() ? letterBar(letters[index]) : nullptr;
}

// The parents' total stands below the teachers because the parents themselves are spread over
// several sections. It shows even when the count is 0.
std::shared_ptr<ui::View> ChatMemberSections::footerView(int section) const {
    return section == 0 ? countBar("家长", parentCount()) : nullptr;
}

std::shared_ptr<ui::View> ChatMemberSections::countBar(const char* title, std::size_t count) {
    const double width = ui::Screen::main().width();
    auto bar = ui::make<ui::View>(ui::Rect{0, 0, width, 40});
    bar->setBackgroundColor(ui::Color::white(225.0 / 255));
    auto titleLabel = ui::make<ui::Label>(ui::Rect{20, 10, 100, 20});
    titleLabel->setText(title);
    titleLabel->setFont(ui::Font::system(20));
    titleLabel->setTextColor(ui::Color::white(69.0 / 255));
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    bar->addSubview(titleLabel);
    // The count starts at 70 because a title of two characters at 20 points, starting at 20, ends
    // near 60. A title of three would reach about 80 and run into it.
    auto countLabel = ui::make<ui::Label>(ui::Rect{70, 10, 100, 20});
    countLabel->setText(fmt::format("(共{}人)", count));
    countLabel->setFont(ui::Font::system(16));
    countLabel->setTextColor(ui::Color::white(120.0 / 255));
    bar->addSubview(countLabel);
    return bar;
}

std::shared_ptr<ui::View> ChatMemberSections::letterBar(const std::string& letter) {
    auto bar = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), 20});
    bar->setBackgroundColor(ui::Color::white());
    bar->setBorderWidth(0.5);
    bar->setBorderColor(ui::Color::white(238.0 / 255));
    auto label = ui::make<ui::Label>(ui::Rect{10, 0, 200, 20});
    label->setText(letter);
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::white(153.0 / 255));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    bar->addSubview(label);
    return bar;
}

}  // namespace lumesca
