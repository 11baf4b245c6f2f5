/*
 * Lets the user pick a grade in the left column and a subject in the right panel, then reports
 * both ids and leaves the screen. Each appearance clears the arrays and requests them again, and a
 * good reply refills them and the two maps before setUI draws. A grade tap finds subject names by
 * grade name, while a subject tap finds subject ids by grade id. View tags carry positions from
 * drawing to tapping, so arrays, labels and buttons must keep the same order.
 */
#include "city/GradeSelecteViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "city/CityChannel.h"
#include "city/CityViews.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

void GradeSelecteViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // The grade id that btnClick uses until a grade is tapped; a subject tap does nothing while no
    // grade in the reply has this id.
    selectGradeID_ = "5";
}

void GradeSelecteViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Parsing appends, so without this a second appearance would list the grades twice. The four
    // arrays share one index and must be cleared together.
    gradeArray_.clear();
    gradeIDArray_.clear();
    subjectArray_.clear();
    subjectIDArray_.clear();
    showWaitingView();
    // The screen may be closed while the request is out, so both callbacks check that it still
    // exists before touching it.
    const std::weak_ptr<GradeSelecteViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getResourceTypeWithCityID_successedBlock_failedBolck(
        CityChannel::cityId(),
        [weak](const nlohmann::json& reply) {
            if (const auto picker = weak.lock()) {
                picker->removeWaitingView();
                if (isReplySuccess(reply)) {
                    picker->praseGradeListWithArray(dtoArrayForKey(reply, "grade").value_or(nlohmann::json::array()));
                }
                // Runs after a refused reply as well; the arrays are empty then, and the column is
                // drawn without rows.
                picker->setUI();
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto picker = weak.lock()) {
                picker->removeWaitingView();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(CityChannel::kRequestFailed,
                                                                                picker->view(), 1);
            }
        });
}

// Adds one entry to each of the four arrays for a grade, so index i means the same grade in each
// of them, then rebuilds both maps from the arrays.
void GradeSelecteViewController::praseGradeListWithArray(const nlohmann::json& grades) {
    for (const auto& grade : grades) {
        gradeArray_.push_back(stringForKey(grade, "name"));
        gradeIDArray_.push_back(stringForKey(grade, "id"));
        std::vector<std::string> names;
        std::vector<std::string> ids;
        // A grade without a subject list still pushes two empty lists below, which keeps the four
        // arrays aligned.
        for (const auto& subject : dtoArrayForKey(grade, "subject").value_or(nlohmann::json::array())) {
            names.push_back(stringForKey(subject, "name"));
            ids.push_back(stringForKey(subject, "id"));
        }
        subjectArray_.push_back(std::move(names));
        subjectIDArray_.push_back(std::move(ids));
    }
    subjectDic_.clear();
    subjectIDDic_.clear();
    for (std::size_t i = 0; i < gradeArray_.size(); ++i) {
        // Names are keyed by grade name and ids by grade id: a grade "A" with id "7" fills
        // subjectDic_["A"] and subjectIDDic_["7"]. If two grades share a key, the later one
        // replaces the earlier.
        subjectDic_[gradeArray_[i]] = subjectArray_[i];
        subjectIDDic_[gradeIDArray_[i]] = subjectIDArray_[i];
    }
}

void GradeSelecteViewController::setUI() {
    const auto& screen = ui::Screen::main();
    // Without this, each appearance would lay a new column over the old one.
    if (gradeColumn_) {
        gradeColumn_->removeFromSuperview();
    }
    gradeColumn_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, kColumnWidth, screen.height() - kNavigationBarHeight});
    gradeColumn_->setBackgroundColor(ui::Color::hex("F0F0F0"));
    for (std::size_t i = 0; i < gradeArray_.size(); ++i) {
        const double y = kGradeRowHeight * static_cast<double>(i);
        auto name = CityViews::label({0, y, kColumnWidth, kGradeRowHeight}, gradeArray_[i], 14,
                                     ui::Color::hex("02152C"));
        name->setTextAlignment(ui::TextAlignment::Center);
        // Grade and marker tags are each a base plus the row number. The two bases must lie
        // further apart than the number of grades, or viewWithTag could return the wrong view.
        name->setTag(kGradeTag + static_cast<int>(i));
        name->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(selfAs(this), &GradeSelecteViewController::labTap);
        name->addGestureRecognizer(tap);
        gradeColumn_->addSubview(name);
        // The marker gets no colour here; markGrade sets it, and so has to run after the rows are
        // added.
        auto marker = ui::make<ui::View>(ui::Rect{0, y, 5, kGradeRowHeight});
        marker->setTag(kMarkerTag + static_cast<int>(i));
        gradeColumn_->addSubview(marker);
        auto line = ui::make<ui::View>(ui::Rect{0, y + kGradeRowHeight - 1, kColumnWidth, 1});
        line->setBackgroundColor(ui::Color::hex("E0E0E0"));
        gradeColumn_->addSubview(line);
    }
    // Ten points of space are left below the last row.
    gradeColumn_->setContentSize({kColumnWidth, kGradeRowHeight * static_cast<double>(gradeArray_.size()) + 10});
    view()->addSubview(gradeColumn_);
    if (!gradeArray_.empty()) {
        markGrade(0);
    }
    // The first panel is found by grade name; when the reply has no such grade, the panel shows
    // just its heading.
    const auto first = subjectDic_.find(kFirstGradeName);
    setGradeViewWithArray(first == subjectDic_.end() ? std::vector<std::string>{} : first->second);
}

// Repaints each row and not just the two that change, so the previous choice need not be
// remembered.
void GradeSelecteViewController::markGrade(std::size_t position) {
    for (std::size_t i = 0; i < gradeArray_.size(); ++i) {
        const bool marked = i == position;
        // viewWithTag gives a general view, and the text colour needs the label itself.
        if (const auto name = std::dynamic_pointer_cast<ui::Label>(gradeColumn_->viewWithTag(kGradeTag + static_cast<int>(i)))) {
            name->setTextColor(ui::Color::hex(marked ? "00A67E" : "02152C"));
        }
        if (const auto marker = gradeColumn_->viewWithTag(kMarkerTag + static_cast<int>(i))) {
            marker->setBackgroundColor(marked ? ui::Color::hex("00A67E") : ui::Color::clear());
        }
    }
}

void GradeSelecteViewController::labTap(ui::GestureRecognizer& gesture) {
    const auto tapped = gesture.view();
    if (!tapped) {
        return;
    }
    // Undoes the tagging in setUI: a label tagged kGradeTag + 2 gives position 2.
    const int position = tapped->tag() - kGradeTag;
    // A new appearance empties the arrays while the old labels stay until the next drawing, so a
    // position that was valid when drawn may now be out of range.
    if (position < 0 || static_cast<std::size_t>(position) >= gradeArray_.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(position);
    markGrade(index);
    setGradeViewWithArray(subjectDic_[gradeArray_[index]]);
    // btnClick looks up subject ids under this grade, so it must change together with the panel,
    // or a button would be matched with the previous grade's ids.
    selectGradeID_ = gradeIDArray_[index];
}

void GradeSelecteViewController::setGradeViewWithArray(const std::vector<std::string>& subjects) {
    const auto& screen = ui::Screen::main();
    const double panelWidth = screen.width() - kColumnWidth;
    // The panel is replaced as a whole, so changing grade also moves the highlight back to the
    // first subject.
    if (subjectPanel_) {
        subjectPanel_->removeFromSuperview();
    }
    subjectPanel_ = ui::make<ui::View>(
        ui::Rect{kColumnWidth, kNavigationBarHeight, panelWidth, screen.height() - kNavigationBarHeight});
    subjectPanel_->setBackgroundColor(ui::Color::white());
    subjectPanel_->addSubview(CityViews::label({15, 10, 100, 20}, "学科", 16, ui::Color::hex("02152C")));
    const double third = panelWidth / 3;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        // Three buttons a row, each centred in its third. In a panel 300 wide, subject 4 is in
        // column 1 and row 1: x is 100 + 16.5 = 116.5 and y is 45 + 30 = 75. The division i / 3
        // must stay in integers to give whole rows.
        const double x = third * static_cast<double>(i % 3) + (third - 67) / 2;
        const double y = 45 + 30 * static_cast<double>(i / 3);
        auto button = ui::make<ui::Button>(ui::Rect{x, y, 67, 18});
        button->setTag(kSubjectTag + static_cast<int>(i));
        button->setTitle(subjects[i]);
        button->setTitleColor(ui::Color::black());
        button->setTitleColor(ui::Color::hex("00A67E"), ui::ControlState::Selected);
        button->titleLabel()->setFont(ui::Font::system(13));
        button->setBorderWidth(0.5);
        button->setCornerRadius(4.25);
        // The first subject is only drawn as selected; selectSubjectID_ is set and reported when a
        // button is tapped.
        button->setSelected(i == 0);
        button->setBorderColor(ui::Color::hex(i == 0 ? "00A67E" : "939393"));
        // The controller owns the panel that holds this button, so a strong capture would form a
        // cycle and keep the screen alive.
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<GradeSelecteViewController>(selfAs(this))](ui::Control& sender) {
                              if (const auto picker = weak.lock()) {
                                  picker->btnClick(sender);
                              }
                          });
        subjectPanel_->addSubview(button);
    }
    view()->addSubview(subjectPanel_);
}

void GradeSelecteViewController::btnClick(ui::Control& sender) {
    const auto ids = subjectIDDic_.find(selectGradeID_);
    const int position = sender.tag() - kSubjectTag;
    // An unknown grade id or a position without a subject id ends here, before the highlight
    // changes or the listener hears anything.
    if (ids == subjectIDDic_.end() || position < 0 || static_cast<std::size_t>(position) >= ids->second.size()) {
        return;
    }
    for (const auto& subview : subjectPanel_->subviews()) {
        // The panel also holds the heading label, which this cast skips.
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(subview)) {
            const bool chosen = button.get() == &sender;
            button->setSelected(chosen);
            button->setBorderColor(ui::Color::hex(chosen ? "00A67E" : "02152C"));
        }
    }
    // Names and ids were pushed in pairs while parsing, so the button's position also selects its
    // id.
    selectSubjectID_ = ids->second[static_cast<std::size_t>(position)];
    // The ids are delivered before needRefresh, so a reload the listener starts there can already
    // use them. The listener is held weakly; if it is gone, the screen still closes.
    if (const auto listener = deleagte.lock()) {
        listener->RefreshViewWithSubjectID_andGradeID(selectSubjectID_, selectGradeID_);
        listener->needRefresh();
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
