#pragma once

#include "courseshop/MyBagListViewController.h"

namespace lumesca {

// The user's notes on course videos, by subject. A note with a video address plays it and records it in the
// watch history; one without opens its resource's page. Fetched once per screen; a failed fetch leaves the
// list empty without a tip.
class KXMyNoteVC : public MyBagListViewController {
  public:
    static constexpr const char* kTitle = "我的笔记";
    static constexpr double kRowHeight = 140;

    void viewDidLoad() override;

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        GatelegSectionTableView& table, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) override;
    void tableView_didSelectRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath& indexPath) override;
};

// The favourites: a titled page with nothing in it yet.
class KXMyFavoriteVC : public BaseViewController {
  public:
    static constexpr const char* kTitle = "我的收藏";
    void viewDidLoad() override;
};

}  // namespace lumesca
