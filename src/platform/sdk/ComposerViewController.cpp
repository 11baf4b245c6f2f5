/*
 * Connects the composer's views to a controller that also works before its view is loaded: body_
 * holds the text until then, and the text view afterwards.
 */
#include "platform/sdk/ComposerViewController.h"

#include <utility>

#include "platform/sdk/ComposerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace sdk {

std::string ComposerViewController::editedBody() const {
    return bodyView_ ? bodyView_->text() : body_;
}

void ComposerViewController::replaceBody(std::string body) {
    // Stored even without a view, so that loadView() starts from the new text.
    body_ = std::move(body);
    if (bodyView_) {
        bodyView_->setText(body_);
    }
}

void ComposerViewController::refreshRecipients() {
    if (recipientsLabel_) {
        recipientsLabel_->setText(recipientsLine(shownRecipients()));
    }
}

void ComposerViewController::loadView() {
    // The buttons belong to the controller's own view, so strong captures could keep the
    // controller alive through it.
    std::weak_ptr<ComposerViewController> weak = selfAs(this);
    auto composer = makeComposerView(
        body_,
        [weak] {
            if (auto self = weak.lock()) {
                self->cancel();
            }
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->send();
            }
        });
    recipientsLabel_ = composer.recipients;
    bodyView_ = composer.body;
    setTitle(composerTitle());
    // Needs recipientsLabel_ set above; without it the call does nothing.
    refreshRecipients();
    setView(composer.root);
}

}  // namespace sdk
