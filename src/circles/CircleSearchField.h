#pragma once

#include "platform/ui/TextField.h"

namespace lumesca {

// The keyword field of the topic-circle searches, in the top bar: green, white text, a magnifier at its
// left and the clear button while editing. It is its own delegate: return only hides the keyboard (typing
// and return never search), and the placeholder hides while the field is edited.
class CircleSearchField : public ui::TextField, public ui::TextFieldDelegate {
  public:
    static constexpr const char* kPlaceholder = "请输入您要搜索的关键字";

    using ui::TextField::TextField;
    void init() override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};

}  // namespace lumesca
