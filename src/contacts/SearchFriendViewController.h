#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "contacts/SearchFriendTableViewCell.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/TextField.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// Friends, in two modes of one screen. The request mode ("新的朋友", initWithConfirmFriend) lists the friend
// requests addressed to the user, to accept ("添加") or ignore ("忽略"); its "+" opens the search mode by
// class name. The search mode ("添加好友", the plain constructor) has a field for a phone number, name or
// nickname, searches the users with the gateway's "findFriend" and sends a friend request to a found user.
// Main thread only.
class SearchFriendViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public SearchFriendTableViewCellDelegate {
  public:
    static constexpr const char* kRequestTitle = "新的朋友";
    static constexpr const char* kSearchTitle = "添加好友";
    static constexpr const char* kSearchPlaceholder = "手机号码/姓名/昵称";
    static constexpr double kRowHeight = 50;
    static constexpr double kAddFriendRefreshDelay = 1.0;

    // The search mode.
    SearchFriendViewController();
    // The request mode.
    static std::shared_ptr<SearchFriendViewController> initWithConfirmFriend();
    explicit SearchFriendViewController(bool confirmFriends);

    void init() override;
    void viewDidLoad() override;
    void backBtnClicked() override;

    void requestData(bool isPullDown) override;
    void queryFriend();
    void onDealWithFriendReq_WithStatus(const nlohmann::json& row, int status) override;
    void addFriendSuccessRequestData();
    void addFriendsBtnClicked();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    bool m_isConfirmFriends = false;
    // The rows: dictionaries as the server sends them.
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json m_dicInfo;
    const std::shared_ptr<ui::TextField>& input() const { return input_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }

  private:
    void requestFriendRequests();
    void confirmRequest(const nlohmann::json& row, bool accept);
    void addFriend(const nlohmann::json& row);
    void buildSearchField();
    // The users of a "findFriend" reply become the rows; a refusal empties them and says why.
    void showFoundUsers(const nlohmann::json& reply);
    void showTip(const std::string& text);

    std::shared_ptr<ui::TextField> input_;
    std::shared_ptr<ui::Button> addButton_;
    // The rows shown come from the last list asked for: the requests reloaded, or the last search.
    LatestRequest rowRequests_;
};

}  // namespace lumesca
