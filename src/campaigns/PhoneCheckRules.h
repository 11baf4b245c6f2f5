#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/TextRange.h"

namespace ui {
class TextField;
}

// The rules of the two phone checks for prizes: the full event page and the shake page's panel. They ask
// the same things of a phone number and a code but do not agree on the details, so each rule names the
// form it serves.
namespace lumesca::PhoneCheckRules {

enum class Form { Page, Panel };

inline constexpr const char* kBadPhone = "请输入正确的手机号码";
inline constexpr const char* kBadCode = "请输入正确的验证码";
inline constexpr const char* kSmsType = "5";
inline constexpr const char* kCodeTitle = "验证码";
inline constexpr const char* kConfirmTitle = "确  定";
inline constexpr const char* kPhoneTitle = "手机号码:";
inline constexpr const char* kPhonePlaceholder = "请输入手机号码";
inline constexpr const char* kWarning = "温馨提示:绑定的手机号码须为CorvathTelmora号码，否则奖品将无法发放。";
inline constexpr const char* kWarningColor = "#73ba3a";
inline constexpr std::size_t kPhoneLength = 11;
inline constexpr std::size_t kMaxCodeLength = 6;
inline constexpr double kTipSeconds = 1;

// The page takes a number in which "1" and ten more digits appear anywhere; the panel any text of exactly
// eleven characters.
bool acceptsPhone(Form form, std::string_view phone);
// The page takes 4 to 6 characters, the panel exactly 6.
bool acceptsCode(Form form, std::string_view code);
// Whether an edit of a field may go in: the text it leaves must fit `maxLength` characters, and the panel
// takes digits only.
bool acceptsEdit(Form form, std::size_t maxLength, std::string_view current, ui::TextRange range,
                 std::string_view replacement);
// The same for an edit of one of a screen's fields: the phone field takes 11 characters, the code field 6,
// and any other field every edit.
bool acceptsFieldEdit(Form form, const ui::TextField& field, const ui::TextField* phone,
                      const ui::TextField* code, ui::TextRange range, std::string_view replacement);
// The server's text of a refusal: the reply's value under `key` ("msg" or "desc") as text, "请求失败" when it
// has none.
std::string refusalText(const nlohmann::json& reply, std::string_view key);

}  // namespace lumesca::PhoneCheckRules
