/*
 * Shows a document in a web view, either online from a list row or from a local copy. The two
 * initWithObject overloads choose the mode and prepare readInfo_; viewDidLoad then builds the
 * views before startRead loads content into them. Online, a frame page is loaded first and a
 * script is run in it when it finishes. Locally, the document type decides how it is loaded, and a
 * failed load is retried in a fresh web view.
 */
#include "doclibrary/BWWebViewController.h"

#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/ListCell.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr const char* kReaderTextEncoding = "UTF-8";

std::string readerFileUrl(const std::filesystem::path& path) {
    return "file://" + path.string();
}

}  // namespace

// Makes the online reader. The row must not be null. Row and reader are given weak pointers to
// each other: the reader passes the download tap to the row, and the row can report the transfer's
// progress back.
std::shared_ptr<BWWebViewController> BWWebViewController::initWithObject(const std::shared_ptr<ListCell>& row) {
    auto reader = ui::make<BWWebViewController>();
    reader->model_ = row->model();
    reader->isLocal_ = false;
    reader->delegate_ = std::weak_ptr<BWWebViewDelegate>(row);
    row->setWebViewDelegate(std::weak_ptr<ListCellReadDelegate>(reader));
    if (reader->model_) {
        reader->readInfo_ = ReadInfo::initWithModel_isLocal(*reader->model_, false);
    }
    return reader;
}

// Makes the local reader. It has no row, so delegate_ stays empty and the download button is
// hidden in setUI.
std::shared_ptr<BWWebViewController> BWWebViewController::initWithObject(const DocModel::Ptr& model) {
    auto reader = ui::make<BWWebViewController>();
    reader->model_ = model;
    reader->isLocal_ = true;
    if (model) {
        reader->readInfo_ = ReadInfo::initWithModel_isLocal(*model, true);
    }
    return reader;
}

void BWWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setUI();
    startRead();
}

// Returns a web view that is already on the page and reports to it. The caller has to store it in
// webView_ and take any earlier one off the page.
std::shared_ptr<ui::WebView> BWWebViewController::makeWebView() {
    const auto& screen = ui::Screen::main();
    auto webView = ui::make<ui::WebView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    webView->setScalesPageToFit(true);
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs(this)));
    view()->addSubview(webView);
    return webView;
}

void BWWebViewController::setUI() {
    webView_ = makeWebView();
    // Without a navigation bar the default height is used and the indicator goes on the page's own
    // view.
    const auto barBottom = navigationBG ? navigationBG->frame().size.height : kNavigationBarHeight;
    const double width = ui::Screen::main().width();
    m_rightBtn->setFrame(ui::Rect{width - 60, barBottom - 36, 50, 30});
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setTitle(std::string("下载"));
    indicatorView_ = ui::make<ui::ActivityIndicatorView>(ui::Rect{width - 15 - ui::ActivityIndicatorView::kSize.width,
                                                                  barBottom - 12 - ui::ActivityIndicatorView::kSize.height,
                                                                  ui::ActivityIndicatorView::kSize.width,
                                                                  ui::ActivityIndicatorView::kSize.height});
    indicatorView_->setColor(ui::Color::white());
    const std::shared_ptr<ui::View> bar = navigationBG ? std::shared_ptr<ui::View>(navigationBG) : view();
    bar->addSubview(indicatorView_);
    m_rightBtn->setHidden(false);
    // The download button stays only for an online document that has no file yet. A file together
    // with a database record counts as finished, while a file alone means it is still arriving.
    if (isLocal_ || !model_) {
        m_rightBtn->setHidden(true);
    } else if (DirectoryManager::isExistsWithDoc(*model_)) {
        m_rightBtn->setHidden(true);
        if (DBManager::isExists(*model_)) {
            indicatorView_->stopAnimating();
        } else {
            indicatorView_->startAnimating();  // a transfer of this document is under way
        }
    }
    setTitle(model_ ? model_->title : std::string());
    fitTitle();
}

// Starts from the largest size and goes down a point at a time until the text fits the label. It
// stops at the smallest size even if the text is still too wide. The text must be set beforehand,
// since it is what gets measured.
void BWWebViewController::fitTitle() {
    if (!titleLabel) {
        return;
    }
    double size = kLargestTitleSize;
    titleLabel->setFont(ui::Font::system(size));
    while (size > kSmallestTitleSize &&
           FontSizeUtil::sizeOfString_withFont(titleLabel->text(), titleLabel->font()).width >
               titleLabel->frame().size.width) {
        size -= 1;
        titleLabel->setFont(ui::Font::system(size));
    }
}

// Needs webView_ from setUI. Without a model the page stays blank.
void BWWebViewController::startRead() {
    if (!model_) {
        return;
    }
    if (!isLocal_) {
        // Only the frame page; didFinishLoad runs jsCode in it once it has loaded.
        webView_->loadHTMLString(readInfo_.htmlFramework, "");
        return;
    }
    if (model_->type == "txt") {
        webView_->setScalesPageToFit(false);
        webView_->loadHTMLString(readInfo_.htmlFile, "");
    } else if (model_->type == "doc") {
        // The bytes are passed with their type and encoding, and baseUrl is the address that
        // relative links resolve against.
        webView_->loadData({readInfo_.data, readInfo_.mimeType.value_or(""), kReaderTextEncoding},
                           readerFileUrl(readInfo_.baseUrl));
    } else if (const auto path = DirectoryManager::getDocPath(*model_)) {
        webView_->loadRequest(ui::URLRequest{readerFileUrl(*path)});
    }
}

void BWWebViewController::downloadClicked() {
    // The row may be gone by now, in which case the tap does nothing.
    if (const auto row = delegate_.lock()) {
        row->webViewDownloadAction();
    }
}

void BWWebViewController::listCellChangeReadDownload(bool ended) {
    changeReadDownload(ended);
}

void BWWebViewController::changeReadDownload(bool ended) {
    // Before the view is loaded indicatorView_ is still null.
    if (!isViewLoaded()) {
        return;  // the bar is built with the view, from the document's state at that time
    }
    if (ended) {
        indicatorView_->stopAnimating();
    } else {
        indicatorView_->startAnimating();
    }
    // Hidden in both cases: a transfer that is running or has ended must not be started again from
    // here.
    m_rightBtn->setHidden(true);
}

void BWWebViewController::didFinishLoad(ui::WebView& webView) {
    if (isLocal_ || !model_) {
        return;
    }
    // Runs only after the load, as the script needs the frame page in place. Local documents
    // returned above, so they neither run it nor post a read.
    webView.stringByEvaluatingJavaScript(readInfo_.jsCode);
    HttpRequestManager::postOperation_optype(model_->doc_id, kReadOptype);
}

void BWWebViewController::didFailLoad(ui::WebView&, const std::string& error) {
    LOG_DEBUG("文档读取错误:{}", error);
    if (error.empty() || !isLocal_) {
        return;
    }
    // Limits the retries. From a count of 0, the first two failures each reload, raising it to 1
    // and then 2; the third sets it back to 0 and stops.
    if (reloadTimes_ <= 1) {
        ++reloadTimes_;
        reloadDoc();
    } else {
        reloadTimes_ = 0;
    }
}

void BWWebViewController::reloadDoc() {
    // Holds the old view while webView_ is replaced, since this can run inside that view's own
    // failure callback.
    const auto old = webView_;
    webView_ = makeWebView();
    if (old) {
        webView_->setFrame(old->frame());
        // Cut off from the page so that late events of the old view cannot trigger another retry.
        old->setDelegate({});
        old->removeFromSuperview();
    }
    // The retry labels the bytes with kDocxMimeType instead of the type in readInfo_.
    webView_->loadData({readInfo_.data, kDocxMimeType, kReaderTextEncoding}, readerFileUrl(readInfo_.baseUrl));
}

}  // namespace lumesca
