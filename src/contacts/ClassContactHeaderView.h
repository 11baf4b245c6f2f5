#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class ADTIMGroup;
class ClassContactHeaderView;
class ClassIconImageView;

// Hears a class header's tap, which opens or closes its section.
class ClassContactHeaderViewViewDelegate {
  public:
    virtual ~ClassContactHeaderViewViewDelegate() = default;
    virtual void setRowsViewZoomWithHeader(ClassContactHeaderView& header) = 0;
};

// A tappable section header of a list grouped by class: the class icon and "<class>(<n>人)". A tap flips
// the open and selected marks and tells the delegate. Main thread only.
class ClassContactHeaderView : public ui::ImageView {
  public:
    static constexpr double kHeight = 50;

    explicit ClassContactHeaderView(ui::Rect frame);
    ~ClassContactHeaderView() override;
    void init() override;

    // Shows the class when `data` holds a std::shared_ptr<ADTIMGroup> (its name and member count, in green);
    // anything else only sets the background.
    void setHeaderData_withSection(const std::any& data, std::int64_t section);
    void setIndicatorImage_isGroupView(bool mark, bool isGroup);
    void setTitleColor(const ui::Color& color);
    std::int64_t currentSection() const { return m_section; }
    bool isOpen() const { return m_isOpen; }
    bool isSelected() const { return m_isSelected; }
    void selfCliceked();

    std::weak_ptr<ClassContactHeaderViewViewDelegate> m_delegate;

    const std::shared_ptr<ui::Button>& btn() const { return btn_; }
    const std::shared_ptr<ClassIconImageView>& m_flagView() const { return flagView_; }
    const std::shared_ptr<ui::Label>& m_groupDes() const { return groupDes_; }
    const std::shared_ptr<ADTIMGroup>& m_currentGroup() const { return currentGroup_; }

  private:
    std::shared_ptr<ADTIMGroup> currentGroup_;
    std::int64_t m_section = 0;
    bool m_isOpen = true;
    bool m_isSelected = false;
    std::shared_ptr<ui::Button> btn_;
    std::shared_ptr<ClassIconImageView> flagView_;
    std::shared_ptr<ui::Label> groupDes_;
    std::shared_ptr<ui::ImageView> guoupTipView_;
};

}  // namespace lumesca
