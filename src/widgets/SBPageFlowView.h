#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace ui {
class ImageView;
}

namespace lumesca {

class SBPageFlowView;

class SBPageFlowViewDataSource {
  public:
    virtual ~SBPageFlowViewDataSource() = default;
    virtual int numberOfPagesInFlowView(SBPageFlowView& flowView) = 0;
    virtual ui::Size sizeForPageInFlowView(SBPageFlowView& flowView) = 0;
    virtual std::shared_ptr<ui::View> flowView_cellForPageAtIndex(SBPageFlowView& flowView, int index) = 0;
};

class SBPageFlowViewDelegate {
  public:
    virtual ~SBPageFlowViewDelegate() = default;
    // A recycled cell that must now show page `index`.
    virtual void didReloadData_cellForPageAtIndex(const std::shared_ptr<ui::View>& cell, int index) = 0;
    virtual void didScrollToPage_inFlowView(int /*index*/, SBPageFlowView& /*flowView*/) {}
};

// A paged cover flow over cells from a data source: three pages side by side (or stacked) with the current
// one in the middle, endless in both directions, the pages beside it dimmed and shrunk by how far they are
// from the centre. After each page turn the cells shift by one page and the middle page is put back in
// view; the cells two pages away wait as reusable cells and are handed to the delegate to show their new
// page. Main thread only.
class SBPageFlowView : public ui::View, public ui::ScrollViewDelegate {
  public:
    enum class Orientation { Horizontal = 0, Vertical = 1 };
    // Cells are tagged with their page plus this.
    static constexpr int kCellTagBase = 50;

    explicit SBPageFlowView(ui::Rect frame);
    void init() override;

    void setDataSource(std::weak_ptr<SBPageFlowViewDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }
    void setDelegate(std::weak_ptr<SBPageFlowViewDelegate> delegate) { delegate_ = std::move(delegate); }
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation orientation) { orientation_ = orientation; }
    double minimumPageAlpha() const { return minimumPageAlpha_; }
    void setMinimumPageAlpha(double alpha) { minimumPageAlpha_ = alpha; }
    double minimumPageScale() const { return minimumPageScale_; }
    void setMinimumPageScale(double scale) { minimumPageScale_ = scale; }
    int currentPageIndex() const { return currentPageIndex_; }
    const std::shared_ptr<ui::ImageView>& defaultImageView() const { return defaultImageView_; }
    // Shown when there are no pages.
    void setDefaultImageView(std::shared_ptr<ui::ImageView> view) { defaultImageView_ = std::move(view); }

    // Asks for a rebuild from the data source at the next layout pass (and every one after it).
    void reloadData();
    void queueReusableCell(std::shared_ptr<ui::View> cell);
    // Cells are never handed out again: a data source makes a new one.
    std::shared_ptr<ui::View> dequeueReusableCell() const { return nullptr; }
    // The single cell, or the middle one of three.
    std::shared_ptr<ui::View> cellForItemAtCurrentIndex() const;
    // Wraps an index into the pages: below 0 the last page, past the end the first.
    int validPageValue(int index) const;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    // The cells on the three pages, first to last.
    const std::vector<std::shared_ptr<ui::View>>& inUseCells() const { return inUseCells_; }
    // The cells two pages before and after the current one.
    const std::vector<std::shared_ptr<ui::View>>& reusableCells() const { return reusableCells_; }
    int pageCount() const { return pageCount_; }
    ui::Size pageSize() const { return pageSize_; }

    void layoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  private:
    bool vertical() const { return orientation_ == Orientation::Vertical; }
    double pageLength() const { return vertical() ? pageSize_.height : pageSize_.width; }
    double offsetAlongAxis() const;
    void rebuild();
    void loadCells();
    std::shared_ptr<ui::View> placeCell(int page, double x, bool tagged);
    void refreshVisibleCellAppearance();
    void turnPage(bool forward);

    std::weak_ptr<SBPageFlowViewDataSource> dataSource_;
    std::weak_ptr<SBPageFlowViewDelegate> delegate_;
    Orientation orientation_ = Orientation::Horizontal;
    double minimumPageAlpha_ = 1;
    double minimumPageScale_ = 1;
    int currentPageIndex_ = 0;
    std::shared_ptr<ui::ImageView> defaultImageView_;
    ui::Size pageSize_;
    int pageCount_ = 0;
    int visibleLocation_ = 0;
    int visibleLength_ = 0;
    std::vector<std::shared_ptr<ui::View>> inUseCells_;
    std::vector<std::shared_ptr<ui::View>> reusableCells_;
    bool needsReload_ = false;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace lumesca
