#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "chat/InputAndUploadView.h"
#include "classspace/ADTDiscussMsg.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace ui {
class TableView;
}

namespace lumesca {

// "评论列表": the first 25 comments of one discussion, and a text bar under them to write another. After a
// comment is taken the list reloads and its opener is told to refresh; "+" opens the composer of a new
// discussion in the same class.
class ClassCommentListViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public InputAndUploadViewDelegate,
                                       public SelectEmojiScrollerViewDelegate {
  public:
    static constexpr const char* kTitle = "评论列表";
    static constexpr double kEmojiPanelHeight = 216;

    void initWithDiscussMsg(std::shared_ptr<ADTDiscussMsg> message);
    void viewDidLoad() override;

    void getCommentList(std::int64_t discussId);
    // The comments again after the server took one of the person's: a failure of it is not the comment's, so
    // it shows no failure tip.
    void reloadAfterTakenComment();
    void ParseGetDiscussCommentList(const nlohmann::json& reply);
    bool uploadComment(const std::string& text) override;
    void AddDiscussBtnClicked();
    void refreshPreView() override;
    // The bar's emoji button: the emoji panel in place of the keyboard, or back.
    void setUploadPicBtnWithState(bool open) override;
    void showSelectEmojiView();
    void hideSelectEmojiView();
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHide(const os::Notification& notification) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;

    const nlohmann::json& data() const { return data_; }
    const std::shared_ptr<ui::TableView>& m_tableList() const { return tableList_; }
    const std::shared_ptr<InputAndUploadView>& m_input() const { return input_; }

  private:
    // The comment list; `tipOnFailure`: a transport failure says "请求失败".
    void askComments(std::int64_t discussId, bool tipOnFailure);
    // The bar's bottom `offset` points above the screen's bottom, the table above it, over 0.2 s.
    void adjustInputView_withOffset(double offset);
    double tableHeight(double barHeight);
    void showTip(const std::string& text);

    std::shared_ptr<ADTDiscussMsg> message_;
    LatestRequest commentRequests_;
    nlohmann::json data_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tableList_;
    std::shared_ptr<InputAndUploadView> input_;
    std::shared_ptr<SelectEmojiScrollerView> selectEmojiView_;
    bool isInputEmojiing_ = false;
    double lastKeyboardOffset_ = 0;
};

}  // namespace lumesca
