/*
 * Draws one comment and sends the user's praise for it. setUI() builds the views once, and
 * setModel() then fills and places them for each comment the row is given. heightFor() must agree
 * with the layout in setPosition(), as it gives a row's height without a cell. A tap on the praise
 * button sends a request, and only an accepted reply reaches praiseAccepted(), which changes the
 * model and, if it is still shown, the row.
 */
#include "circles/DisscussCell.h"

#include <string>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "circles/CircleViews.h"
#include "classspace/PostButtonName.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/IntegerText.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// Measures at the content label's own width, the screen's less 25, so that the lines counted here
// fit that label. heightFor() and setPosition() both rely on it.
double disscussTextHeight(const std::string& content) {
    const double width = ui::Screen::main().width();
    return FontSizeUtil::sizeOfString_withFont_withWidth(content, ui::Font::system(11),
                                                         static_cast<std::int32_t>(width - 25))
        .height;
}

}  // namespace

void DisscussCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setUserInteractionEnabled(true);
    contentView()->setUserInteractionEnabled(true);
    setUI();
}

// The frames here are those of a comment with no text height; setPosition() replaces the ones that
// depend on the text.
void DisscussCell::setUI() {
    const double width = ui::Screen::main().width();
    topView_ = ui::make<ui::View>(ui::Rect{0, 0, width, 81});
    topView_->setBackgroundColor(ui::Color::white());
    topView_->setUserInteractionEnabled(true);
    contentView()->addSubview(topView_);

    avatar_ = ui::make<ui::ImageView>(ui::Rect{5, 5, 22, 22});
    avatar_->setCornerRadius(11);
    avatar_->setClipsToBounds(true);
    topView_->addSubview(avatar_);
    nameLabel_ = CircleViews::label({avatar_->frame().maxX() + 10, 5, width - 32, 13}, 13, "02152C");
    topView_->addSubview(nameLabel_);

    contentLabelView_ = CircleViews::rule({10, 35, width - 20, 25}, "F5F5F5");
    topView_->addSubview(contentLabelView_);
    contentLabel_ = CircleViews::richLabel({5, 5, width - 25, 20}, 12, "A1A1A1", 0);
    contentLabelView_->addSubview(contentLabel_);

    timeLabel_ = CircleViews::label({nameLabel_->frame().x(), 23, width - nameLabel_->frame().x(), 9}, 9, "C2C2C2");
    topView_->addSubview(timeLabel_);

    praisedButton_ = ui::make<ui::Button>(ui::Rect{width - 55, 65, 15, 13});
    praisedButton_->setImage(ui::Image::named("like.png"));
    praisedButton_->setAccessibilityLabel("赞");
    const std::weak_ptr<DisscussCell> weak = selfAs(this);
    praisedButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto row = weak.lock()) {
            row->praisedButtonClicked();
        }
    });
    topView_->addSubview(praisedButton_);
    zanNumLabel_ = CircleViews::label({width - 37, 65, 40, 13}, 11, "C2C2C2");
    topView_->addSubview(zanNumLabel_);
    line_ = CircleViews::rule({0, 80, width, 1}, "E9E9E9");
    topView_->addSubview(line_);
}

// The 81 is all that setPosition() places around the text. With a text height of 14 the grey box
// runs from 35 to 74, the praise row from 79 to 92, and the line from 94 to 95, which is 14 + 81.
// A change to a gap there has to be made here too.
double DisscussCell::heightFor(const CommentModel& model) {
    return disscussTextHeight(model.commentContent.empty() ? kBlankContent : model.commentContent) + 81;
}

// Places the views from top to bottom, each from the edge of the one above, so the order of these
// steps matters. model_ must not be null.
void DisscussCell::setPosition() {
    const double width = ui::Screen::main().width();
    const double h = disscussTextHeight(model_->commentContent);
    contentLabel_->setFrame({5, 5, width - 25, h + 20});
    contentLabelView_->setFrame({10, avatar_->frame().maxY() + 8, width - 20, h + 25});
    timeLabel_->setFrame({nameLabel_->frame().x(), nameLabel_->frame().maxY() + 5, width - nameLabel_->frame().x(), 9});
    const double praiseTop = contentLabelView_->frame().maxY() + 5;
    praisedButton_->setFrame({width - 55, praiseTop, 15, 13});
    zanNumLabel_->setFrame({width - 37, praiseTop, 40, 13});
    line_->setFrame({0, zanNumLabel_->frame().maxY() + 2, width, 1});
    topView_->setFrame({0, 0, width, line_->frame().maxY()});
}

void DisscussCell::setModel(const std::shared_ptr<CommentModel>& model) {
    model_ = model;
    if (!model_) {
        return;
    }
    if (model_->commentContent.empty()) {
        model_->commentContent = kBlankContent;
    }
    setPosition();
    sdk::setImageWithURL(avatar_, model_->commentFace, ui::Image::named(kDefaultAvatar));
    nameLabel_->setText(model_->commentNick);
    contentLabel_->analyze_showComment(model_->commentContent, false);
    timeLabel_->setText(model_->commentPublish_time);
    zanNumLabel_->setText(model_->commentZan_num);
    zan_num_ = saturatingInt32Value(model_->commentZan_num);
    namePraiseButton();
}

void DisscussCell::namePraiseButton() {
    // Every comment has one: a reader says whose comment it praises, and how often it was.
    praisedButton_->setAccessibilityLabel(ui::spokenInRow(model_->commentNick, postButtonName("赞", zan_num_)));
}

// Sends the praise and changes nothing on screen until the server accepts it; after a refusal or a
// failed request the row stays as it was.
void DisscussCell::praisedButtonClicked() {
    if (!model_) {
        return;
    }
    const std::weak_ptr<DisscussCell> weak = selfAs(this);
    // Keeps the comment that was tapped, because model_ may be another one when the reply arrives.
    const std::shared_ptr<CommentModel> praised = model_;
    HttpConnctionManager::sharedInstance().PushZanWith_State_successBlock_failedBlock(
        model_->commentID, "2",
        [weak, praised](const nlohmann::json& reply) {
            if (!isReplySuccess(reply)) {
                return;
            }
            if (const auto row = weak.lock()) {
                row->praiseAccepted(praised);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

void DisscussCell::praiseAccepted(const std::shared_ptr<CommentModel>& praised) {
    // The row may show another comment by now (rows are reused); the praised one still learns its count.
    std::int64_t count = saturatingInt32Value(praised->commentZan_num);
    // The sign depends on the state before the flip below: a comment at "4" not yet praised goes
    // to "5", and a second tap takes it back to "4".
    count += praised->commentIs_zan ? -1 : 1;
    praised->commentIs_zan = !praised->commentIs_zan;
    praised->commentZan_num = std::to_string(count);
    // Compares the objects, not their ids, so a reused row keeps the number of the comment it
    // shows now.
    if (praised == model_) {
        zan_num_ = count;
        zanNumLabel_->setText(std::to_string(zan_num_));
        namePraiseButton();
    }
    // Runs for each accepted praise, even when the row has moved on to another comment; the
    // callback may be left unset.
    if (onPraiseAccepted) {
        onPraiseAccepted();
    }
}

}  // namespace lumesca
