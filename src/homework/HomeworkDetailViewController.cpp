/*
 * Narrows the shared sent-message page to homework: it supplies the title, the common section
 * order and the homework kind, and leaves the rows and the loading to the base class.
 */
#include "homework/HomeworkDetailViewController.h"

#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(HomeworkDetailViewController)

void HomeworkDetailViewController::viewDidLoad() {
    SentMessageDetailViewController::viewDidLoad();
    setTitle("作业详情");
}

const std::vector<SentMessageDetailViewController::Section>& HomeworkDetailViewController::sections() const {
    return stateAndContentSections();
}

std::string HomeworkDetailViewController::detailKind() const {
    return std::string(MessageKinds::kHomework);
}

}  // namespace lumesca
