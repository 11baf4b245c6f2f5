#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// What a vote option row tells its editor; every report is optional.
class VoteTableViewCellDelegate {
  public:
    virtual ~VoteTableViewCellDelegate() = default;
    // The row's delete button; its tag is the row.
    virtual void deleteOptionBtnActionDelegate(ui::Button& /*sender*/) {}
    virtual void textFieldDidBeginEditingVoteTableViewCellDelegate(ui::TextField& /*textField*/) {}
    virtual void textFieldDidEndEditingVoteTableViewCellDelegate_indexPath(ui::TextField& /*textField*/,
                                                                           const ui::IndexPath& /*indexPath*/) {}
    virtual bool textFieldShouldReturnVoteTableViewCellDelegate(ui::TextField& /*textField*/) { return true; }
};

// One vote option: a numbered badge on a thread of grey lines, the option's text field, and a delete button
// that a left swipe reveals and a right swipe hides again. Main thread only.
class VoteTableViewCell : public ui::TableViewCell, public ui::TextFieldDelegate {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 50;
    static constexpr std::size_t kMaxOptions = 9;

    VoteTableViewCell();
    void init() override;

    // Shows option `indexPath.row` of `voteOptions` (at most nine).
    void creatVoteOptionItem_voteOptions(const ui::IndexPath& indexPath, const std::vector<std::string>& voteOptions);
    void showDeleteButton(bool shown);

    void textFieldDidBeginEditing(ui::TextField& textField) override;
    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    std::shared_ptr<ui::ImageView> voteOptionNumberImage;
    std::shared_ptr<ui::Label> voteOptionNumberLabel;
    std::shared_ptr<ui::TextField> optionContent;
    std::shared_ptr<ui::View> lineOne;
    std::shared_ptr<ui::View> lineTwo;
    std::shared_ptr<ui::Button> deleteOptionBtn;
    std::weak_ptr<VoteTableViewCellDelegate> delegate;
    ui::IndexPath indexPath{0, 0};

  private:
    void deleteTapped(ui::Control& sender);
};

}  // namespace lumesca
