/*
 * Turns a message kind code into display text by comparing whole strings in turn. The views
 * returned point at string literals, so a caller may keep them.
 */
#include "homeschool/MessageKinds.h"

namespace lumesca::MessageKinds {

std::string_view sentCardTag(std::string_view kind) {
    if (kind == kNotice) {
        return "通知";
    }
    if (kind == kRemark) {
        return "评语";
    }
    if (kind == kScore) {
        return "成绩";
    }
    if (kind == kHomework) {
        return "作业";
    }
    return {};
}

std::string_view receivedCardTag(std::string_view kind) {
    // An empty tag is how sentCardTag reports a kind it does not know, so a kind added there
    // changes the tag here too.
    const std::string_view known = sentCardTag(kind);
    return known.empty() ? std::string_view("回复") : known;
}

std::string_view compactTag(std::string_view kind) {
    if (kind == kNotice || kind == kNoticeSecondCode) {
        return "[通知]";
    }
    if (kind == kRemark) {
        return "[评语]";
    }
    if (kind == kHomework) {
        return "[作业]";
    }
    return {};
}

std::string_view detailTitle(std::string_view kind) {
    if (kind == kOfficeMessage) {
        return "办公短息详情";
    }
    if (kind == kNotice) {
        return "通知详情";
    }
    if (kind == kRemark) {
        return "评语详情";
    }
    if (kind == kHomework) {
        return "作业详情";
    }
    return {};
}

}  // namespace lumesca::MessageKinds
