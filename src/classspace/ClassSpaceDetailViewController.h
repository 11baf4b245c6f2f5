#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classspace/ADTDiscussMsg.h"
#include "foundation/LatestRequest.h"
#include "classspace/DiscussPictureBrowser.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"
#include "widgets/TQRichTextView.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

namespace lumesca {

class AudioButton;
class RemoteImageView;
class labelInHomeworkCell;

// "讨论详情": one discussion in full on the list's own record (a praise here shows in the list too), with
// the first 25 of its comments below. It praises, opens the comment list, the picture and the composer of a
// new discussion in the same class, and passes refreshes on to its opener. A web address in the text opens
// outside the app.
class ClassSpaceDetailViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public TQRichTextViewDelegate {
  public:
    static constexpr const char* kTitle = "讨论详情";

    void initWithDiscussMsg_withHeight(std::shared_ptr<ADTDiscussMsg> message,
                                       std::shared_ptr<FloatCellHeight> heights);
    void viewDidLoad() override;

    void setValueData();
    void GetDiscussCommentListClicked();
    void ParseGetDiscussCommentList(const nlohmann::json& reply);
    // The discussion's forwards in the same table, from a reply of the same form; nothing asks for them.
    void ParseGetDiscussForwardList(const nlohmann::json& reply);
    void AddDiscussForwardClicked();
    void AddDiscussCommentClicked();
    void AddDiscussBtnClicked();
    void refreshPreView() override;
    void richTextView_touchEndRun(TQRichTextView& view, const std::shared_ptr<TQRichTextBaseRun>& run) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;

    const std::shared_ptr<ADTDiscussMsg>& discussMsg() const { return message_; }
    const nlohmann::json& data() const { return data_; }
    const std::shared_ptr<ui::Label>& m_labelUsr() const { return labelUsr_; }
    const std::shared_ptr<ui::Label>& m_labeltime() const { return labelTime_; }
    const std::shared_ptr<labelInHomeworkCell>& m_content() const { return content_; }
    const std::shared_ptr<RemoteImageView>& m_ImagePic() const { return imagePic_; }
    const std::shared_ptr<ui::Button>& m_PicButton() const { return picButton_; }
    const std::shared_ptr<AudioButton>& m_audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& m_btnPraise() const { return btnPraise_; }
    const std::shared_ptr<ui::Button>& m_btnComment() const { return btnComment_; }
    const std::shared_ptr<ui::View>& separator() const { return sep_; }
    const std::shared_ptr<ui::TableView>& m_tableList() const { return tableList_; }
    const std::shared_ptr<DiscussPictureBrowser>& pictures() const { return pictures_; }

  private:
    // The comment list; `tipOnFailure`: a transport failure says "请求失败".
    void askComments(bool tipOnFailure);
    void showTip(const std::string& text);

    std::shared_ptr<ADTDiscussMsg> message_;
    std::shared_ptr<FloatCellHeight> heights_;
    LatestRequest commentRequests_;
    nlohmann::json data_ = nlohmann::json::array();
    std::shared_ptr<RemoteImageView> headView_;
    std::shared_ptr<ui::Label> labelUsr_;
    std::shared_ptr<ui::Label> labelTime_;
    std::shared_ptr<labelInHomeworkCell> content_;
    std::shared_ptr<RemoteImageView> imagePic_;
    std::shared_ptr<ui::Button> picButton_;
    std::shared_ptr<AudioButton> audioBtn_;
    std::shared_ptr<ui::View> sep_;
    std::shared_ptr<ui::Button> btnCom_;
    std::shared_ptr<ui::Button> btnPraise_;
    std::shared_ptr<ui::Button> btnComment_;
    std::shared_ptr<ui::TableView> tableList_;
    std::shared_ptr<DiscussPictureBrowser> pictures_ = std::make_shared<DiscussPictureBrowser>();
};

}  // namespace lumesca
