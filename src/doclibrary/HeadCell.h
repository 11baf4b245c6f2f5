#pragma once

#include <memory>
#include <optional>
#include <string>

#include "doclibrary/BWBaseTableViewCell.h"

namespace lumesca {

class HeadCellDelegate {
  public:
    virtual ~HeadCellDelegate() = default;
    // Back to the default list.
    virtual void headReloadData() = 0;
};

// The search page's first row: "您查询的是: <word>" while a search word is set, empty otherwise. A tap
// on a shown word asks whether to drop it. Main thread only.
class HeadCell : public BWBaseTableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "headId";

    HeadCell();
    void init() override;

    void setSearchWord(const std::optional<std::string>& word);
    void setDelegate(std::weak_ptr<HeadCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // The touch on the row: offers "删除" for a shown word.
    void touched();

  private:
    std::weak_ptr<HeadCellDelegate> delegate_;
};

}  // namespace lumesca
