#pragma once

#include "platform/ui/ScrollView.h"

namespace lumesca {

// The scrolling background the input bars put behind their text editors; it adds nothing of its own.
class ChatBgScrollerView : public ui::ScrollView {
  public:
    using ScrollView::ScrollView;
};

}  // namespace lumesca
