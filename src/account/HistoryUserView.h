#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class TableView;
}  // namespace ui

namespace lumesca {

// What the login screen hears from its saved-account list.
class HistoryUserViewDelegate {
  public:
    virtual ~HistoryUserViewDelegate() = default;
    // `password` is the stored digest, or the empty text for an account saved by an SMS-code login.
    virtual void onSelectContactWith_withPwd_withUrl(const std::string& userName, const std::string& password,
                                                     const std::string& headUrl) = 0;
    virtual void onDeleteContact(const std::string& userName) = 0;
    virtual void onRemoveSelf() = 0;
};

// The drop-down of the accounts that logged in on this device, most recent first, over the whole screen.
// A row picks its account, its cross forgets it (the list stays open), a touch anywhere else closes the
// list.
class HistoryUserView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 40;

    // The saved accounts, with the table's top at `maxY`.
    static std::shared_ptr<HistoryUserView> initWithMaxY(double maxY);
    // `accounts` when it has entries, else the saved accounts.
    static std::shared_ptr<HistoryUserView> initWithFrame_withArr_isTeacher(double maxY,
                                                                            nlohmann::json accounts,
                                                                            bool isTeacher);
    // The saved-accounts table, most recent login first; an empty array when there is none.
    static nlohmann::json getArrHistoryUsers();

    HistoryUserView(double maxY, nlohmann::json accounts, bool isTeacher);
    void init() override;

    void setM_delegate(std::weak_ptr<HistoryUserViewDelegate> delegate) { m_delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& m_table() const { return m_table_; }
    const nlohmann::json& m_arrData() const { return m_arrData_; }

    void deleteBtnClicked(ui::Control& sender);
    void removeself();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void fitTable();
    std::string fieldOfRow(std::size_t row, const char* key) const;

    double maxY_;
    nlohmann::json m_arrData_;
    [[maybe_unused]] bool m_isTeacher_;
    std::weak_ptr<HistoryUserViewDelegate> m_delegate_;
    std::shared_ptr<ui::Button> outsideButton_;
    std::shared_ptr<ui::TableView> m_table_;
};

}  // namespace lumesca
