#pragma once

#include <string_view>

// The vocabulary the server uses for home-school messages: kind codes (`smsMessageType` in requests,
// `messageType` in rows), the `type` codes and kind filters of the message lists, and the local keys of the
// stored last recipients. Every code is text and is compared as a whole text, never as a number.
namespace lumesca::MessageKinds {

// ---- Kind codes ----
inline constexpr std::string_view kHomework = "14";
inline constexpr std::string_view kNotice = "2";
inline constexpr std::string_view kRemark = "3";
inline constexpr std::string_view kOfficeMessage = "1";
// Received only.
inline constexpr std::string_view kScore = "4";
inline constexpr std::string_view kNoticeSecondCode = "10";

// ---- Local keys of the stored last recipients, one per composer kind; never sent ----
inline constexpr std::string_view kHomeworkSendType = "ZY";
inline constexpr std::string_view kNoticeSendType = "TZ";
inline constexpr std::string_view kRemarkSendType = "DP";
inline constexpr std::string_view kOfficeMessageSendType = "BGDX";

// ---- List `type` codes ----
inline constexpr std::string_view kListParentInbox = "1";
inline constexpr std::string_view kListSent = "2";
inline constexpr std::string_view kListTeacherReceived = "3";
inline constexpr std::string_view kListOfficeReceived = "1";

// ---- Kind filters: one code or several joined by "," ----
// "6" is a filter only; no row carries it as its kind.
inline constexpr std::string_view kFilterTeacherInbox = "6";
inline constexpr std::string_view kFilterTeacherOutbox = "2,3,4,14";
inline constexpr std::string_view kFilterParentHomeworkAndNotices = "2,14";
inline constexpr std::string_view kFilterParentRemarksAndScores = "3,4";
inline constexpr std::string_view kFilterHomework = "14";
inline constexpr std::string_view kFilterNotices = "2,10";
inline constexpr std::string_view kFilterRemarks = "3";
inline constexpr std::string_view kFilterParentNotices = "2,3,10";
inline constexpr std::string_view kFilterOfficeMessages = "1";

// ---- Tags rows show ----
// The kind tag of a card row: the sent card tags the four kinds it knows and nothing else; the received
// card tags every other kind (a reply) with "回复".
std::string_view sentCardTag(std::string_view kind);
std::string_view receivedCardTag(std::string_view kind);
// The bracketed tag of the compact rows of the parent notice list; empty for kinds it does not tag.
std::string_view compactTag(std::string_view kind);

// "办公短息详情", "通知详情", "评语详情", "作业详情" by kind; empty for the others.
std::string_view detailTitle(std::string_view kind);

}  // namespace lumesca::MessageKinds
