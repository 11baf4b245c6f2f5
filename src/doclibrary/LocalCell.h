#pragma once

#include <functional>
#include <memory>
#include <string>

#include "doclibrary/DocModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
}  // namespace ui

namespace lumesca {

// One downloaded document in "我的下载": its type icon and title. On systems before 8 the row draws its
// own "发送到电脑" and "删除" buttons, revealed by a left swipe; later systems use the table's row actions.
// Main thread only.
class LocalCell : public ui::TableViewCell {
  public:
    enum Action : int { kSendToComputer = 0, kDelete = 1 };
    using ActionBlock = std::function<void(int action, const DocModel::Ptr& model)>;

    static constexpr const char* kReuseIdentifier = "LocalCell";
    static constexpr double kHeight = 60;
    static constexpr int kSendTag = 100;
    static constexpr int kDeleteTag = 101;
    static constexpr double kRevealWidth = 180;

    explicit LocalCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    const DocModel::Ptr& model() const { return model_; }
    void setModel(DocModel::Ptr model);
    void setActionBlock(ActionBlock block) { actionBlock_ = std::move(block); }

    void btnClicked(ui::Control& sender);
    void handleSwipes(ui::GestureRecognizer& recognizer);

    bool isLeft() const { return isLeft_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return btnSend_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return btnDelete_; }

  private:
    std::shared_ptr<ui::Button> makeActionButton(ui::Rect frame, const std::string& title, ui::Color background,
                                                 int tag);

    DocModel::Ptr model_;
    ActionBlock actionBlock_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Button> btnSend_;
    std::shared_ptr<ui::Button> btnDelete_;
    std::shared_ptr<ui::View> sepLine_;
    bool isLeft_ = false;
};

}  // namespace lumesca
