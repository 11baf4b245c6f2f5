/*
 * Fetches the students of one class each time the screen appears and shows them in a table.
 * viewWillAppear() empties dataList and calls requestData(); the reply handler replaces dataList
 * and calls setUI(), which builds the views on the first reply and reloads the table on every one.
 * The table then reads dataList through the data source methods, so the list has to be in place
 * before the reload.
 */
#include "contacts/StudentDocumentViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "contacts/AddStudentViewController.h"
#include "contacts/StudentDocumentCell.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(StudentDocumentViewController)

void StudentDocumentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    if (LoginUserUtil::userType() == "1") {
        homeButton_ = AddStudentViewController::titleBarButton("添加");
        // The screen holds the button and the button holds this handler, so a strong pointer here
        // would form a cycle and keep the screen alive.
        const std::weak_ptr<StudentDocumentViewController> weak = selfAs(this);
        homeButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto screen = weak.lock()) {
                screen->moreClicked();
            }
        });
        navigationBG->addSubview(homeButton_);
    }
}

void StudentDocumentViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs on coming back from the add form too, so moreClicked() needs no callback to have the
    // list fetched again. The table is not reloaded here and may still count the old rows until
    // the reply comes.
    dataList.clear();
    requestData();
}

void StudentDocumentViewController::requestData() {
    const std::weak_ptr<StudentDocumentViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getStudentDocumentsListWithClassID_successBlock_failedBlock(
        classID,
        listRequests_.ask().bind(weak,
                                 [](StudentDocumentViewController& screen, const nlohmann::json& reply) {
                                     // Whatever the result code, the list the reply holds is shown: the last
                                     // appearance's alone, so two appearances in quick succession neither
                                     // list every student twice nor end on the older list.
                                     std::vector<StudentDocumentModel> students;
                                     const auto list = reply.find("list");
                                     // A reply that is no object, or whose "list" is missing or no
                                     // array, leaves the local vector empty; the screen then shows
                                     // an empty table instead of failing on the iteration.
                                     if (reply.is_object() && list != reply.end() && list->is_array()) {
                                         for (const auto& element : *list) {
                                             students.push_back(
                                                 StudentDocumentModel::fromDictionary(element));
                                         }
                                     }
                                     // Replaces the list instead of appending to it, and comes
                                     // before setUI(), whose reload asks numberOfRows() for the
                                     // new count.
                                     screen.dataList = std::move(students);
                                     screen.setUI();
                                 }),
        [](const ApiOperationPtr&, const ApiError&) {});
}

void StudentDocumentViewController::setUI() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const ui::Color accent = ui::Color::rgb(53, 195, 169);
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // setUI() runs for every reply, so the existing table serves as the mark that the views are
    // built; without this check each appearance would stack another band, line and table on the
    // view. The class name is therefore written once, from the value the presenter set.
    if (!tableView_) {
        auto band = ui::make<ui::Label>(ui::Rect{0, kNavigationBarHeight, screen.width(), 45});
        band->setBackgroundColor(ui::Color::white());
        band->setTextAlignment(ui::TextAlignment::Center);
        band->setFont(ui::Font::system(15));
        band->setTextColor(accent);
        band->setText(className);
        view()->addSubview(band);
        auto line = ui::make<ui::View>(ui::Rect{0, 109, screen.width(), 1});
        line->setBackgroundColor(accent);
        view()->addSubview(line);
        // Starts right below the accent line (109 + 1 = 110) and takes the rest of the screen: on
        // a screen 800 points high the table gets 690.
        tableView_ = ui::make<ui::TableView>(ui::Rect{0, 110, screen.width(), screen.height() - 110});
        tableView_->setBackgroundColor(ui::Color::white());
        tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
        tableView_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        view()->addSubview(tableView_);
    }
    tableView_->reloadData();
}

void StudentDocumentViewController::moreClicked() {
    auto add = ui::make<AddStudentViewController>();
    // The form gets its class before the push, so the values are there by the time its view comes
    // up.
    add->classID = classID;
    add->className = className;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(add, true);
    }
}

int StudentDocumentViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(dataList.size());
}

std::shared_ptr<ui::TableViewCell> StudentDocumentViewController::cellForRow(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<StudentDocumentCell>(
        table.dequeueReusableCell(StudentDocumentCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<StudentDocumentCell>();
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Between viewWillAppear() clearing dataList and the next reload the table may ask for a row
    // of the old list, and the index would then lie past the end. Such a row is returned without
    // new content, since the table needs a cell in any case.
    if (row < dataList.size()) {
        cell->setModel(dataList[row]);
    }
    return cell;
}

std::optional<double> StudentDocumentViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // Matches the cell's layout: 50 points of content and the 1 point line.
    return kRowHeight;
}

}  // namespace lumesca
