#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class Control;
class Object;
class TableView;
struct IndexPath;
}  // namespace ui

namespace lumesca {

class ExpWebViewDeleagte;

// What the side menu passes on to the container behind which it lies. Every operation is optional: the
// defaults do nothing.
class sideslipViewDelegate {
  public:
    virtual ~sideslipViewDelegate() = default;

    virtual void sideslipViewTableView_didSelectRowAtIndexPath(ui::TableView& /*tableView*/,
                                                               const ui::IndexPath& /*indexPath*/) {}
    // The bottom button by its tag; null when the menu asks for the settings without a button.
    virtual void settingBtnActionDelegate(ui::Button* /*button*/) {}
    virtual void sideslipViewImageExViewDidOkDelegate(const std::shared_ptr<ui::Object>& /*object*/) {}
    virtual void onLogoutBtnClicked() {}
    virtual void changeImageBtnActionSideslipViewDelegate(ui::Control& /*button*/) {}
    // `expDelegate`: the role badge, which becomes the experience page's delegate.
    virtual void pushToExp(const std::shared_ptr<ExpWebViewDeleagte>& /*expDelegate*/) {}
    virtual void pushToSignInUrl_name(const std::string& /*url*/, const std::string& /*name*/) {}
};

}  // namespace lumesca
