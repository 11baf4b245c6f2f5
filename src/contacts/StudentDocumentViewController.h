#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contacts/StudentDocumentModel.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"

namespace ui {
class TableView;
}

namespace lumesca {

// The student records of one class ("学生档案"): each student with head image, name and registered
// parents, fetched anew whenever the screen comes into view. A teacher's "添加" opens the add form. The
// presenter sets `classID` and `className` before pushing it. Main thread only.
class StudentDocumentViewController : public BaseViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "学生档案";
    static constexpr double kRowHeight = 51;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void requestData();
    void setUI();
    void moreClicked();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string classID;
    std::string className;
    std::vector<StudentDocumentModel> dataList;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // Only on a teacher's screen.
    const std::shared_ptr<ui::Button>& homeButton() const { return homeButton_; }

  private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> homeButton_;
    LatestRequest listRequests_;
};

}  // namespace lumesca
