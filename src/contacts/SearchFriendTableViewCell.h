#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;

// What a friend row reports: "添加" (status 1) or "忽略" (status 0) on its dictionary.
class SearchFriendTableViewCellDelegate {
  public:
    virtual ~SearchFriendTableViewCellDelegate() = default;
    virtual void onDealWithFriendReq_WithStatus(const nlohmann::json& row, int status) = 0;
};

// A friend request or a found user, 50 points high: head, name, and "添加"/"忽略", or the tip "好友" or
// "自己". Main thread only.
class SearchFriendTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CELL_IDENTIFY_NEW";

    SearchFriendTableViewCell();
    void init() override;

    // A request row.
    void setCurrentdata(const nlohmann::json& row);
    // A search row: a dictionary, or a list whose first element is shown.
    void setSearchData(const nlohmann::json& data);
    void addBtnClicked(ui::Control& sender);
    void rejectBtnClicked(ui::Control& sender);

    nlohmann::json currentdata;
    std::weak_ptr<SearchFriendTableViewCellDelegate> m_delegate;

    const std::shared_ptr<ClassIconImageView>& m_head() const { return head_; }
    const std::shared_ptr<ui::Label>& m_nameLab() const { return nameLab_; }
    const std::shared_ptr<ui::Button>& m_addBtn() const { return addBtn_; }
    const std::shared_ptr<ui::Button>& m_rejectBtn() const { return rejectBtn_; }
    const std::shared_ptr<ui::Label>& m_tipLab() const { return tipLab_; }

  private:
    std::shared_ptr<ui::Button> actionButton(double x, const char* title);

    std::shared_ptr<ClassIconImageView> head_;
    std::shared_ptr<ui::Label> nameLab_;
    std::shared_ptr<ui::Button> addBtn_;
    std::shared_ptr<ui::Button> rejectBtn_;
    std::shared_ptr<ui::Label> tipLab_;
};

}  // namespace lumesca
