#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Control.h"

namespace lumesca {

class RectViewForMessage;

class RectViewForMessageDelegate {
  public:
    virtual ~RectViewForMessageDelegate() = default;
    // The column a touch ended over; a touch that left the view first gives a column outside the entries.
    virtual void press_index(RectViewForMessage& menu, int index) = 0;
};

// A strip of equal columns, one per entry (an icon over its title), that reports the column a touch ends
// in. The class feed drops it under its bar as the menu of post kinds.
class RectViewForMessage : public ui::Control {
  public:
    // [title, image name]
    using Entry = std::pair<std::string, std::string>;

    static constexpr int kBackgroundTag = 32;
    static constexpr int kFirstIconTag = 33;

    // Builds the columns for the entries at once; `background` is applied only by reloadMenuImage.
    RectViewForMessage(ui::Rect frame, std::vector<Entry> entries, bool showSeparators,
                       std::string background);
    // n + 1 columns and nothing built.
    RectViewForMessage(ui::Rect frame, int sumOfLine);
    explicit RectViewForMessage(ui::Rect frame);
    void init() override;

    // Shows the background image and reloads each icon by its image name.
    void reloadMenuImage();

    const std::vector<Entry>& arData() const { return arData_; }
    int nSumOfLine() const { return nSumOfLine_; }
    bool bSpera() const { return bSpera_; }
    const std::string& bgName() const { return bgName_; }
    // The x of each separator drawn between columns.
    std::vector<double> separatorPositions() const;

    std::weak_ptr<RectViewForMessageDelegate> delegate;

    void drawContent(ui::Canvas& canvas) const override;

  protected:
    void endTracking(ui::Point location, bool inside) override;

  private:
    double columnWidth() const;

    std::vector<Entry> arData_;
    int nSumOfLine_ = 1;
    bool bSpera_ = false;
    std::string bgName_;
    bool buildColumns_ = false;
};

}  // namespace lumesca
