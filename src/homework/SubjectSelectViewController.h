#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "homework/SubjectSelectViewControllerDelegate.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

class SubjectListDTO;

// The screen on which a teacher picks the subject of a message: "不限" (id "0") on top, then the server's
// subjects ("getSubjectList") in reply order, asked afresh each time the screen appears. A tap hands the
// subject to the delegate and pops the screen. Main thread only.
class SubjectSelectViewController : public SpeRefreshAndLoadViewController,
                                    public SubjectSelectViewControllerEntry,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "subjectCell";
    static constexpr double kRowHeight = 40;

    SubjectSelectViewController();
    void init() override;
    void viewWillAppear(bool animated) override;

    void setDelegate(std::weak_ptr<SubjectSelectViewControllerDelegate> listener) override {
        delegate = listener.lock();
    }

    void requestSubjects();
    void parseSubjectListData(const nlohmann::json& reply);

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(subjectArr.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 0.0000001; }
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::vector<std::shared_ptr<SubjectListDTO>> subjectArr;
    // Held strongly: the composer hears the subject even when it went away meanwhile.
    std::shared_ptr<SubjectSelectViewControllerDelegate> delegate;
};

}  // namespace lumesca
