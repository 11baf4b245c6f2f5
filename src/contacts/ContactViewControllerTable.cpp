// The contacts tab's class bar, its table (teachers, letter groups, the optional leading rows and the
// recent-contacts mode), the opening of a contact's detail, and the class drop-down menu.

#include <map>

#include "contacts/ClassContactStore.h"
#include "contacts/ContactDetailOpening.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kContactTableMenuWidth = 120;
constexpr const char* kContactTableInviteRowName = "邀请使用Lumesca客户端";

std::shared_ptr<ui::Button> contactTableClassButton(ui::Rect frame, int tag, const std::string& title,
                                                    const ui::Color& normal, const ui::Color& selected,
                                                    double fontSize) {
    auto button = ui::make<ui::Button>(frame);
    button->setTag(tag);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::boldSystem(fontSize));
    button->setTitleColor(normal);
    button->setTitleColor(selected, ui::ControlState::Selected);
    return button;
}

}  // namespace

void ContactViewController::initView() {
    const auto subviews = headBg_->subviews();
    for (const auto& subview : subviews) {
        subview->removeFromSuperview();
    }
    scrollView_.reset();
    classNameArray.clear();
    for (const auto& group : m_arrGroup) {
        classNameArray.push_back(group->m_strSchoolName + group->m_strGroupName);
    }
    headBg_->setBackgroundColor(ui::Color::hex("F5F5F5"));
    const std::size_t count = classNameArray.size();
    if (count == 0) {
        return;
    }
    const double width = ui::Screen::main().width();
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    const auto onTap = [weak](ui::Control& sender) {
        if (const auto screen = weak.lock()) {
            screen->classBtnClicked(sender);
        }
    };
    if (count <= 2) {
        const double buttonWidth = width / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto button = contactTableClassButton(
                {static_cast<double>(i) * buttonWidth, 0, buttonWidth, kClassBarHeight},
                kClassButtonTagBase + static_cast<int>(i), classNameArray[i], ui::Color::rgb(120, 120, 120),
                ui::Color::rgb(53, 195, 169), 13);
            button->addAction(ui::ControlEvent::TouchUpInside, onTap);
            headBg_->addSubview(button);
        }
    } else {
        scrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, width, kClassBarHeight});
        scrollView_->setScrollEnabled(true);
        scrollView_->setBounces(false);
        scrollView_->setBackgroundColor(ui::Color::hex("F5F5F5"));
        scrollView_->setContentSize({width / 2 * static_cast<double>(count), kClassBarHeight});
        for (std::size_t i = 0; i < count; ++i) {
            auto button = contactTableClassButton(
                {static_cast<double>(i) * width / 2, 0, width / 2 - 10, kClassBarHeight},
                kClassButtonTagBase + static_cast<int>(i), classNameArray[i], ui::Color::hex("747F8B"),
                ui::Color::hex("00A67E"), 13);
            button->addAction(ui::ControlEvent::TouchUpInside, onTap);
            scrollView_->addSubview(button);
        }
        headBg_->addSubview(scrollView_);
    }
    markClassButtons(0);
    if (count == 1) {
        headBg_->viewWithTag(kClassButtonTagBase)->setUserInteractionEnabled(false);
    }
}

void ContactViewController::markClassButtons(std::int64_t selectedIndex) {
    for (std::size_t i = 0; i < classNameArray.size(); ++i) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(headBg_->viewWithTag(kClassButtonTagBase + static_cast<int>(i)));
        if (button) {
            button->setSelected(static_cast<std::int64_t>(i) == selectedIndex);
        }
    }
}

// ---- Table ----

int ContactViewController::leadingSectionCount() const {
    return (m_isTeacher ? 1 : 0) + (m_needCreateGroup ? 1 : 0);
}

int ContactViewController::numberOfSections(ui::TableView&) {
    if (m_currentDataType == 1) {
        return 1;
    }
    const int letterGroups = m_isShowParent ? static_cast<int>(m_arrParentContacts.size()) : 0;
    return leadingSectionCount() + 1 + letterGroups;
}

int ContactViewController::numberOfRows(ui::TableView&, int section) {
    if (m_currentDataType == 1) {
        return static_cast<int>(m_arrHistory.size());
    }
    const int leading = leadingSectionCount();
    if (section < leading) {
        return 1;
    }
    if (section == leading) {
        return m_isShowTeacher ? static_cast<int>(m_arrTeacherContacts.size()) : 0;
    }
    const auto group = static_cast<std::size_t>(section - leading - 1);
    return group < m_arrParentContacts.size() ? static_cast<int>(m_arrParentContacts[group].size()) : 0;
}

std::shared_ptr<ADTIMContacter> ContactViewController::contactAt(const ui::IndexPath& indexPath) const {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (m_currentDataType == 1) {
        return row < m_arrHistory.size() ? m_arrHistory[row] : nullptr;
    }
    const int leading = leadingSectionCount();
    if (indexPath.section < leading) {
        return nullptr;
    }
    if (indexPath.section == leading) {
        return row < m_arrTeacherContacts.size() ? m_shownContacts[m_arrTeacherContacts[row]] : nullptr;
    }
    const auto group = static_cast<std::size_t>(indexPath.section - leading - 1);
    if (group >= m_arrParentContacts.size() || row >= m_arrParentContacts[group].size()) {
        return nullptr;
    }
    return m_shownContacts[m_arrParentContacts[group][row]];
}

std::shared_ptr<ui::TableViewCell> ContactViewController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ContactTableViewCell>(table.cellForRow(indexPath));
    if (cell) {
        const auto subviews = cell->contentView()->subviews();
        for (const auto& subview : subviews) {
            subview->removeFromSuperview();
        }
    } else {
        cell = ui::make<ContactTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    cell->m_delegate = std::static_pointer_cast<ContactTableViewCellDelegate>(selfAs(this));
    cell->indexPath = indexPath;

    const int leading = leadingSectionCount();
    if (m_currentDataType != 1 && indexPath.section < leading) {
        auto placeholder = std::make_shared<ADTIMContacter>();
        if (m_needCreateGroup && indexPath.section == leading - 1) {
            const std::string count =
                os::UserDefaults::standard()->stringForKey(kSelectStudentCountKey).value_or("");
            placeholder->m_strName = "学生(" + (count.empty() || count == "<null>" ? std::string("0") : count) + ")";
            cell->setContact(placeholder);
            cell->m_arrow()->setImage(ui::Image::named("contact_arrow_right@2x"));
            cell->m_head()->setNewImage_WithSpeWith_withDefaultImg(ui::Image::named("student.png"), 1, std::nullopt);
            cell->m_telBtn()->setHidden(true);
        } else {
            placeholder->m_strName = kContactTableInviteRowName;
            cell->setContact(placeholder);
        }
        return cell;
    }
    cell->setContact(contactAt(indexPath));
    if (m_currentDataType != 1) {
        cell->m_arrow()->setImage(nullptr);
        cell->m_telBtn()->setHidden(false);
    }
    return cell;
}

std::optional<double> ContactViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> ContactViewController::heightForHeader(ui::TableView&, int section) {
    if (m_currentDataType == 1) {
        return kNoHeaderHeight;
    }
    const int leading = leadingSectionCount();
    if (leading > 0) {
        return section < leading ? kNoHeaderHeight : kLetterHeaderHeight;
    }
    return section == 0 ? kNoHeaderHeight : kLetterHeaderHeight;
}

std::shared_ptr<ui::View> ContactViewController::viewForHeader(ui::TableView&, int section) {
    const int firstLetterSection = leadingSectionCount() + 1;
    if (m_currentDataType == 1 || section < firstLetterSection) {
        return nullptr;
    }
    const auto group = static_cast<std::size_t>(section - firstLetterSection);
    if (group >= m_arrParentContacts.size()) {
        return nullptr;
    }
    const double width = ui::Screen::main().width();
    const ui::Color band = ui::Color::rgb(230, 238, 238);
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kLetterHeaderHeight});
    header->setBackgroundColor(band);
    header->setBorderWidth(0.5);
    header->setBorderColor(band);
    auto label = ui::make<ui::Label>(ui::Rect{10, 0, 200, kLetterHeaderHeight});
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setTextColor(ui::Color::rgb(153, 153, 153));
    label->setFont(ui::Font::system(14));
    label->setText(ContactGrouping::headerTitle(*m_shownContacts[m_arrParentContacts[group].front()]));
    header->addSubview(label);
    return header;
}

void ContactViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto contact = contactAt(indexPath);
    if (!contact) {
        return;  // the leading rows open nothing
    }
    // A recent contact opens as anybody else does: alone.
    const bool inLetterGroup = m_currentDataType != 1 && indexPath.section > leadingSectionCount();
    openDetail(contact, inLetterGroup);
}

void ContactViewController::openDetail(const std::shared_ptr<ADTIMContacter>& contact, bool inLetterGroup) {
    // A recent contact opens alone; the user's own rows are those of the kind of section tapped.
    ContactDetailInputs inputs = m_currentDataType == 1
                                     ? ContactDetailOpening::alone(contact)
                                     : ContactDetailOpening::forContact(contact, m_arrGroup,
                                                                        std::string_view(inLetterGroup ? "1" : "2"));
    inputs.classId = os::UserDefaults::standard()->stringForKey(kSelectIdKey).value_or("");
    ContactDetailOpening::push(*this, std::move(inputs));
}

// ---- Class drop-down menu, mode buttons, section toggles ----

void ContactViewController::moreBtnClicked(ui::Control& sender) {
    if (moreBtnClick % 2 != 0) {
        sender.setSelected(true);
        CreateMoreView();
    } else {
        sender.setSelected(false);
        if (moreView_) {
            moreView_->removeFromSuperview();
            moreView_.reset();
        }
    }
    ++moreBtnClick;
}

void ContactViewController::CreateMoreView() {
    const double width = ui::Screen::main().width();
    const auto count = static_cast<double>(classNameArray.size());
    moreView_ = ui::make<ui::View>(
        ui::Rect{width - kContactTableMenuWidth, headBg_->frame().maxY(), kContactTableMenuWidth, kClassBarHeight * count});
    moreView_->setBackgroundColor(ui::Color::white());
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    for (std::size_t i = 0; i < classNameArray.size(); ++i) {
        auto button = contactTableClassButton(
            {0, kClassBarHeight * static_cast<double>(i), kContactTableMenuWidth, kClassBarHeight},
            kMenuButtonTagBase + static_cast<int>(i), classNameArray[i], ui::Color::rgb(120, 120, 120),
            ui::Color::rgb(53, 195, 169), 14);
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto screen = weak.lock()) {
                screen->classBtnClick(sender);
            }
        });
        moreView_->addSubview(button);
    }
    view()->addSubview(moreView_);
}

void ContactViewController::classBtnClick(ui::Control& sender) {
    const double width = ui::Screen::main().width();
    for (std::size_t i = 0; i < classNameArray.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool chosen = sender.tag() == kMenuButtonTagBase + index;
        if (moreView_) {
            if (const auto item = std::dynamic_pointer_cast<ui::Button>(moreView_->viewWithTag(kMenuButtonTagBase + index))) {
                item->setSelected(chosen);
            }
        }
        if (const auto bar = std::dynamic_pointer_cast<ui::Button>(headBg_->viewWithTag(kClassButtonTagBase + index))) {
            bar->setSelected(chosen);
        }
        if (chosen && scrollView_) {
            scrollView_->setContentOffset({static_cast<double>(i) * width / 2, 0}, true);
        }
    }
    m_currentIndex = sender.tag() - kMenuButtonTagBase;
    if (const auto group = currentGroup()) {
        storeSelectedClass(*group, false);
        processContacts(group->m_arrMember);
    }
}

void ContactViewController::selectBtnClicked(ui::Control&) {
    removeEmptyView();
    refreshClassTableView();
    for (const auto& subview : headBg_->subviews()) {
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(subview)) {
            button->setSelected(button->tag() == m_currentDataType);
        }
    }
}

void ContactViewController::arrowBtnClciked(ui::Control& sender) {
    if (sender.tag() != 0) {
        m_isShowParent = !m_isShowParent;
    } else {
        m_isShowTeacher = !m_isShowTeacher;
    }
    tableView()->reloadData();
}

}  // namespace lumesca
