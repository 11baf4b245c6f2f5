/*
 * Builds a list row whose white cover slides aside to uncover two buttons, or a plain row where
 * the table supplies the actions. init makes the views and picks one of the two layouts, and
 * setModel then fills the icon and title. Swipes reach handleSwipes, which moves containerView_
 * and records its position in isLeft_. Taps on either button reach btnClicked, which passes an
 * action number and the current model to the action block.
 */
#include "doclibrary/LocalCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kLocalCellSlideSeconds = 0.1;
constexpr double kLocalCellFirstRowActionSystem = 8;

// init asks this twice, so the buttons and the swipes that uncover them are made together or not
// at all. Version 7.1 gives true and 8.0 gives false; in the second case btnSend_ and btnDelete_
// stay null.
bool localCellDrawsOwnButtons() {
    return ui::Screen::main().systemVersionNumber() < kLocalCellFirstRowActionSystem;
}

}  // namespace

LocalCell::LocalCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void LocalCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    if (localCellDrawsOwnButtons()) {
        // The two buttons together fill the right-hand kRevealWidth points. On a screen 320 wide,
        // this one spans 140 to 240 and the delete button 240 to 320.
        btnSend_ = makeActionButton({width - 180, 0, 100, kHeight}, "发送到电脑", ui::Color::hex("#DEDEDE"), kSendTag);
        btnDelete_ = makeActionButton({width - 80, 0, 80, kHeight}, "删除", ui::Color::red(), kDeleteTag);
    }
    // Added after the buttons, so it lies over them and hides them until it slides away.
    containerView_ = ui::make<ui::View>(ui::Rect{0, 0, width, kHeight});
    containerView_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(containerView_);
    textLabel()->setNumberOfLines(2);
    textLabel()->setFont(ui::Font::system(14));
    // With own buttons, the icon and title become children of the container and so move with it.
    // Otherwise they stay in the content view and must be raised above the white container, which
    // would cover them.
    if (localCellDrawsOwnButtons()) {
        containerView_->addSubview(imageView());
        containerView_->addSubview(textLabel());
        // The cell owns the container and, through it, the recognizers, so a strong capture would
        // keep the cell alive in a cycle.
        const auto weak = std::weak_ptr<LocalCell>(selfAs(this));
        for (const auto direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
            const auto swipe = ui::make<ui::SwipeGestureRecognizer>();
            swipe->setDirection(direction);
            swipe->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
                if (const auto cell = weak.lock()) {
                    cell->handleSwipes(recognizer);
                }
            });
            containerView_->addGestureRecognizer(swipe);
        }
    } else {
        contentView()->bringSubviewToFront(imageView());
        contentView()->bringSubviewToFront(textLabel());
    }
    // The line belongs to the content view, not the container, so it stays in place while the row
    // slides. It takes the last point of the height, y = 59.
    sepLine_ = ui::make<ui::View>(ui::Rect{0, kHeight - 1, width, 1});
    sepLine_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    contentView()->addSubview(sepLine_);
}

std::shared_ptr<ui::Button> LocalCell::makeActionButton(ui::Rect frame, const std::string& title,
                                                        ui::Color background, int tag) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setBackgroundColor(background);
    button->setTag(tag);
    button->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr<LocalCell>(selfAs(this))](
                                                           ui::Control& sender) {
        if (const auto cell = weak.lock()) {
            cell->btnClicked(sender);
        }
    });
    contentView()->addSubview(button);
    return button;
}

// A null model clears both the icon and the title, so a reused row keeps nothing from its former
// document.
void LocalCell::setModel(DocModel::Ptr model) {
    model_ = std::move(model);
    imageView()->setImage(model_ ? ui::Image::named(model_->imageName) : nullptr);
    textLabel()->setText(model_ ? model_->title : std::string());
}

void LocalCell::btnClicked(ui::Control& sender) {
    if (actionBlock_) {
        // Tags turn into Action values by subtraction: 100 becomes 0, kSendToComputer, and 101
        // becomes 1, kDelete. The tag constants and the enum must therefore keep the same order
        // and spacing.
        actionBlock_(sender.tag() - kSendTag, model_);
    }
}

void LocalCell::handleSwipes(ui::GestureRecognizer& recognizer) {
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (!swipe) {
        return;
    }
    // The target is an absolute x, not an offset. The container is captured by shared pointer, so
    // the animation block does not depend on the cell staying alive.
    const auto slideTo = [this](double x) {
        ui::View::animate(kLocalCellSlideSeconds, [container = containerView_, x] {
            auto frame = container->frame();
            frame.origin.x = x;
            container->setFrame(frame);
        });
    };
    // isLeft_ makes a second swipe in the same direction do nothing. It changes as soon as the
    // slide is started, without waiting for the animation to finish.
    if (swipe->direction() == static_cast<unsigned>(ui::SwipeDirection::Left) && !isLeft_) {
        slideTo(-kRevealWidth);
        textLabel()->setHidden(true);
        isLeft_ = true;
    } else if (swipe->direction() == static_cast<unsigned>(ui::SwipeDirection::Right) && isLeft_) {
        slideTo(0);
        textLabel()->setHidden(false);
        isLeft_ = false;
    }
}

}  // namespace lumesca
