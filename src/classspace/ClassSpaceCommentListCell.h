#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/TableViewCell.h"
#include "widgets/TQRichTextView.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

class RemoteImageView;
class labelInHomeworkCell;

// One comment of a discussion: avatar, name, time as sent, and the text with emoji; a touched web address
// opens outside the app.
class ClassSpaceCommentListCell : public ui::TableViewCell, public TQRichTextViewDelegate {
  public:
    static constexpr double kRowHeight = 80;

    static constexpr const char* kReuseIdentifier = "ChatHis";

    // A cell of the table's pool, or a new one, filled from one comment of a "msglist" reply.
    static std::shared_ptr<ClassSpaceCommentListCell> dequeueFilled(ui::TableView& table,
                                                                    const nlohmann::json& comment);

    explicit ClassSpaceCommentListCell(std::string reuseIdentifier);
    void init() override;

    // An absent value leaves its view as it is.
    void setValueHeadPic_withName_withText_withTime(const std::optional<std::string>& headPic,
                                                    const std::optional<std::string>& name,
                                                    const std::optional<std::string>& text,
                                                    const std::optional<std::string>& time);
    void richTextView_touchEndRun(TQRichTextView& view, const std::shared_ptr<TQRichTextBaseRun>& run) override;

    const std::shared_ptr<RemoteImageView>& m_headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& m_userLab() const { return userLab_; }
    const std::shared_ptr<labelInHomeworkCell>& m_text() const { return text_; }
    const std::shared_ptr<ui::Label>& m_time() const { return time_; }

  private:
    std::shared_ptr<RemoteImageView> headView_;
    std::shared_ptr<ui::Label> userLab_;
    std::shared_ptr<labelInHomeworkCell> text_;
    std::shared_ptr<ui::Label> time_;
};

}  // namespace lumesca
