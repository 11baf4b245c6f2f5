#pragma once

#include <memory>

#include "doclibrary/DocModel.h"
#include "doclibrary/ListCellDelegates.h"
#include "doclibrary/ReadInfo.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"

namespace ui {
class ActivityIndicatorView;
}

namespace lumesca {

class ListCell;

// The document reader. Remote mode (opened from a result row): the library's reader page from the
// application's resources, pointed at the document by a script after every finished load, each such load
// reported to the server as a reading; the bar's "下载" button starts the row's download and the row
// reports its transfer back. Local mode (a downloaded copy): the file itself, text as an escaped page,
// Word files as data, others by file URL, retried twice as docx. Main thread only.
class BWWebViewController : public BaseViewController,
                            public ui::WebViewDelegate,
                            public ListCellReadDelegate {
  public:
    static constexpr const char* kReadOptype = "1";
    static constexpr const char* kDocxMimeType =
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    static constexpr double kLargestTitleSize = 18;
    static constexpr double kSmallestTitleSize = 13;

    // A row opens the remote reader linked with it; a model opens its downloaded copy.
    static std::shared_ptr<BWWebViewController> initWithObject(const std::shared_ptr<ListCell>& row);
    static std::shared_ptr<BWWebViewController> initWithObject(const DocModel::Ptr& model);

    void viewDidLoad() override;

    void downloadClicked();
    // The bar's right button is the download button.
    void settingBtnClicked() override { downloadClicked(); }
    void listCellChangeReadDownload(bool ended) override;
    void reloadDoc();

    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoad(ui::WebView& webView, const std::string& error) override;

    const DocModel::Ptr& model() const { return model_; }
    bool isLocal() const { return isLocal_; }
    const ReadInfo& readInfo() const { return readInfo_; }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::Button>& downloadButton() const { return m_rightBtn; }
    int reloadTimes() const { return reloadTimes_; }

  private:
    void setUI();
    void startRead();
    void changeReadDownload(bool ended);
    void fitTitle();
    std::shared_ptr<ui::WebView> makeWebView();

    DocModel::Ptr model_;
    bool isLocal_ = false;
    ReadInfo readInfo_;
    std::weak_ptr<BWWebViewDelegate> delegate_;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    int reloadTimes_ = 0;
};

}  // namespace lumesca
