/*
 * Adapts the shared sent-message detail to remarks: it sets the title once the base has loaded,
 * and its two overrides supply the state and content sections and the remark kind.
 */
#include "homeschool/CommentDetailInfoViewController.h"

#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(CommentDetailInfoViewController)

void CommentDetailInfoViewController::viewDidLoad() {
    SentMessageDetailViewController::viewDidLoad();
    setTitle("评语详情");
}

const std::vector<SentMessageDetailViewController::Section>& CommentDetailInfoViewController::sections() const {
    return stateAndContentSections();
}

std::string CommentDetailInfoViewController::detailKind() const {
    return std::string(MessageKinds::kRemark);
}

}  // namespace lumesca
