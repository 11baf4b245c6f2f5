#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace lumesca {

// Hears a template picked from the search results of the template screens.
class HomeworkDelegate {
  public:
    virtual ~HomeworkDelegate() = default;
    // Nothing when the result had no text.
    virtual void onReturnSelectedHomeworkModel(const std::optional<std::string>& /*text*/) {}
};

// Hears a template picked from a template list.
class ChooseModeViewControllerDelegate {
  public:
    virtual ~ChooseModeViewControllerDelegate() = default;
    virtual void tableViewdidSelectRowAtIndexPathChooseModeViewDelegate(const std::string& /*text*/) {}
};

// What the composers hand to the template screens they make by class name: four "ChooseModeViewController"
// lists (one per message kind) inside one "ModelTabController". A screen implements what it reads; the rest
// does nothing.
class HomeworkTemplateEntry {
  public:
    virtual ~HomeworkTemplateEntry() = default;
    // "ChooseModeViewController": the list of one kind ("1", "2", "3" or "14").
    virtual void initWithTemplateType(const std::string& /*templateType*/) {}
    virtual void setDelegate(std::weak_ptr<ChooseModeViewControllerDelegate> /*delegate*/) {}
    virtual void setHomeworkDelegate(std::weak_ptr<HomeworkDelegate> /*delegate*/) {}
    // "ModelTabController": the four lists as tabs, opened on tab `index`.
    virtual void initwithV1_V2_V3_V4_index(std::shared_ptr<ui::ViewController> /*v1*/,
                                           std::shared_ptr<ui::ViewController> /*v2*/,
                                           std::shared_ptr<ui::ViewController> /*v3*/,
                                           std::shared_ptr<ui::ViewController> /*v4*/, int /*index*/) {}
};

}  // namespace lumesca
