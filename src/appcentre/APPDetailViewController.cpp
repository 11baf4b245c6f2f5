/*
 * Loads one app's details and lays them out as a scrolling column of sections above a fixed bottom
 * bar. A request leaves through askDetails, its answer reaches handleDetails, and when a build is
 * due setUI picks the version to show and stacks the sections, each starting where the one before
 * ended. modelArray_ holds the versions of the latest good reply, while model_ is the one shown or
 * picked, from which the sections and the bar's states are read. setUI needs a modelArray_ that is
 * not empty, and the tags set on radios, version lines and pictures must match the offsets their
 * tap handlers subtract.
 */
#include "appcentre/APPDetailViewController.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "appcentre/AppButton.h"
#include "appcentre/AppCentreLabel.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppPageOpener.h"
#include "appcentre/AppPrice.h"
#include "appcentre/UseHelpViewController.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Log.h"
#include "foundation/Utf16.h"
#include "platform/net/URL.h"
#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpokenName.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(APPDetailViewController)

namespace {

// Heights and gaps are in points. The two ratios turn a width into a height: on a screen 320 wide
// the preview section is 320 * 0.97 = 310.4 high and its strip (320 - 20) * 0.81 = 243. The aspect
// is a picture's height over its width.
constexpr double kDetailHeaderHeight = 70;
constexpr double kDetailAboutMaxHeight = 45;
constexpr double kDetailVersionRowGap = 17;
constexpr double kDetailOrderedVersionHeight = 55;
constexpr double kDetailPreviewRatio = 0.97;
constexpr double kDetailStripRatio = 0.81;
constexpr double kDetailPreviewTop = 45;
constexpr double kDetailPictureAspect = 1.75;

// The one-point line that closes each section.
void detailCloseSection(ui::View& section) {
    // Placed from the section's frame as it is now, in the section's own coordinates, so the
    // height must be final before the call: a section 70 high gets its line at 69.
    auto line = ui::make<ui::View>(ui::Rect{0, section.frame().height() - 1, section.frame().width(), 1});
    line->setBackgroundColor(ui::Color::hex("#DEDEDE"));
    section.addSubview(line);
}

}  // namespace

void APPDetailViewController::init() {
    BaseViewController::init();
    // An empty model stands in until setModel brings one, because the methods below read through
    // model_ without a null check.
    model_ = std::make_shared<AppModel>();
}

void APPDetailViewController::setModel(std::shared_ptr<AppModel> model) {
    // A null model becomes an empty one for the same reason. The page copies the app's id in
    // viewDidLoad, so a model set after that no longer changes which app requestData asks for.
    model_ = model ? std::move(model) : std::make_shared<AppModel>();
}

void APPDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // A model without an id gives "0". requestData keeps using this copy, whereas onOpenNewWindow
    // reads the id from the model held at that moment.
    appID_ = std::to_string(model_->appId.value_or(0));
    // The handler holds the page weakly, so that following the notifications does not by itself
    // keep a closed page alive.
    const std::weak_ptr<APPDetailViewController> weak = selfAs(this);
    // An order or an unsubscription taken, from this page or another of the app: the page is built anew
    // from what the server holds.
    followOwners({AppCentreNotifications::kAddOrder, AppCentreNotifications::kCancelOrder}, nullptr,
                 [weak](const nlohmann::json&) {
                     if (const auto page = weak.lock()) {
                         page->onOpenNewWindow();
                     }
                 });
}

void APPDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // An order taken while the page was covered has asked again already, to rebuild it.
    if (!followedAsItAppeared()) {
        requestData();
    }
    // Dropped without waiting for the answer. A rebuild owed after an unsubscription is carried by
    // rebuildDue_ instead, which stays set until setUI has run.
    isRemove_ = false;
}

void APPDetailViewController::enableTouches() {
    view()->setUserInteractionEnabled(true);
    // Both parts are null before the first build, and appExpenses_ stays null for an app without a
    // version section, hence the check. The cast gives the two pointers one type, which the braced
    // list needs.
    for (const auto& part : {std::static_pointer_cast<ui::View>(scrollBgView_), appExpenses_}) {
        if (part) {
            part->setUserInteractionEnabled(true);
        }
    }
}

void APPDetailViewController::requestData() {
    enableTouches();
    if (appButtonView_) {
        appButtonView_->setUserInteractionEnabled(true);
    }
    askDetails(appID_);
}

void APPDetailViewController::onOpenNewWindow() {
    enableTouches();
    // Set before asking, so that the debt outlives this request: if it fails or a later one
    // overtakes it, the next good answer still rebuilds the page.
    rebuildDue_ = true;
    askDetails(std::to_string(model_->appId.value_or(0)));
}

void APPDetailViewController::askDetails(const std::string& appId) {
    // The ticket belongs to this one request and both callbacks are bound to it, success and
    // failure alike, so an overtaken request can neither fill the page nor show its tip. Take a
    // new ticket for each call and do not share one between requests.
    const auto ticket = detailRequest_.ask();
    const std::weak_ptr<APPDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getAppDetailWithAppID_successBlock_failedBlock(
        appId,
        ticket.bind(weak, [](APPDetailViewController& page,
                             const nlohmann::json& reply) { page.handleDetails(reply); }),
        ticket.bind(weak, [](APPDetailViewController& page, const ApiOperationPtr&, const ApiError& error) {
            page.showTip(requestFailureTip(error), kTipSeconds);
        }));
}

void APPDetailViewController::handleDetails(const nlohmann::json& reply) {
    // A refused reply leaves here before any member is touched: the page keeps its versions, and a
    // rebuild that was due stays due.
    if (!isReplySuccess(reply)) {
        showTip(AppCentreReply::message(reply), kTipSeconds);
        return;
    }
    // A list that cannot be parsed is turned into an empty one, so both cases end in the same tip
    // below.
    auto versions = AppModel::parsingWithArray(AppCentreReply::data(reply)).value_or(AppModel::List{});
    // A page is built from its first version: a reply without any cannot be shown, so it counts as failed.
    if (versions.empty()) {
        showTip(replyRefusalText(reply), kTipSeconds);
        return;
    }
    modelArray_ = std::move(versions);
    // A sole version replaces model_ at once, so the order count and mode that chooseShownVersion
    // reads come from this reply. With several versions they come from the model held until now,
    // and unless a build follows, the version the user picked stays in place.
    if (modelArray_.size() == 1) {
        model_ = modelArray_.front();
    }
    // Any one of the three is enough: a change that is owed, a page never built, or content just
    // taken off after an unsubscription. Otherwise the reply only refreshes the data, and the
    // sections, scroll position and picked radio are left alone.
    if (rebuildDue_ || !built_ || isRemove_) {
        setUI();
    }
}

void APPDetailViewController::chooseShownVersion() {
    // The count and the mode must be read before model_ is replaced two lines down, since they
    // belong to the model held before the build and not to the first version.
    appOrderNum_ = model_->order_num.value_or(0);
    const bool withVersions = model_->inapp_mode == 2;
    model_ = modelArray_.front();
    if (withVersions) {
        // The loop has no break, so a later match overrides an earlier one: order modes 2, 1, 2, 1
        // select the fourth version, and 2, 2 leave the first.
        for (const auto& version : modelArray_) {
            if (version->order_mode == 1) {
                model_ = version;
            }
        }
    }
}

void APPDetailViewController::setUI() {
    // Comes first, because everything below reads model_: the name, the pictures, the sections and
    // the button states.
    chooseShownVersion();
    if (scrollBgView_) {
        scrollBgView_->removeFromSuperview();
    }
    if (appButtonView_) {
        appButtonView_->removeFromSuperview();
    }
    built_ = true;
    rebuildDue_ = false;
    selectIndex_ = 0;
    // addVersions appends to radioButtons_ and returns early for an app without versions. Without
    // these two resets, old radios would pile up and appExpenses_ could keep pointing at a section
    // of the former build.
    radioButtons_.clear();
    appExpenses_.reset();
    appName_ = model_->name.value_or("");
    imagesArr_ = model_->separateIntroImgs();

    const double width = ui::Screen::main().width();
    scrollBgView_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, width, ui::Screen::main().height() - 94});
    scrollBgView_->setBounces(false);
    view()->addSubview(scrollBgView_);
    // y is the running bottom edge: each call takes the top of its section and returns its end. On
    // a screen 320 wide, with three versions not ordered and an introduction 40 high, it goes 70,
    // 158, 468.4, 618.4, and the last value becomes the content height. A new section has to join
    // this chain.
    double y = addHeader(0);
    y = addVersions(y);
    y = addPreview(y);
    y = addIntroduction(y);
    scrollBgView_->setContentSize({width, y});
    addBottomBar();
}

double APPDetailViewController::addHeader(double y) {
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>(ui::Rect{0, y, width, kDetailHeaderHeight});
    auto icon = ui::make<RemoteImageView>(ui::Rect{10, 15, 50, 50}, ui::Image::named(AppButton::kPlaceholderImageName));
    icon->setImageForAllSDK_withDefaultImage(net::URL::withString(model_->logo.value_or("")),
                                             ui::Image::named(AppButton::kPlaceholderImageName));
    header->addSubview(icon);
    const ui::Font nameFont = ui::Font::system(16);
    // The name is measured first because the badge or the price is placed from its right edge: a
    // name 100 wide starts at 70, ends at 170 and has its neighbour at 175.
    const ui::Size nameSize = FontSizeUtil::sizeOfString_withFont_withWidth(appName_, nameFont, width - 160);
    auto name = makeAppCentreLabel({70, 12, nameSize.width, 20}, appName_, nameFont, ui::Color::darkGray());
    header->addSubview(name);
    const bool free = model_->inapp_mode == 0;
    // Mode 0 gets the badge unless the type is 8, and mode 1 gets its monthly price. An app in
    // mode 2 shows neither here, since addVersions writes a line for its versions.
    if (free && model_->typeId != 8) {
        auto badge = ui::make<ui::ImageView>(ui::Rect{name->frame().maxX() + 5, 17, 25, 10});
        badge->setImage(ui::Image::named("1_03.png"));
        header->addSubview(badge);
    } else if (model_->inapp_mode == 1) {
        header->addSubview(makeAppCentreLabel({name->frame().maxX() + 5, 12, 120, 20}, AppPrice::monthly(*model_),
                                       ui::Font::system(16), ui::Color::rgb(228, 131, 54)));
    }
    const std::string author = model_->author.value_or("");
    auto about = ui::make<ui::Label>(ui::Rect{70, 32, width - 180, kDetailAboutMaxHeight});
    about->setFont(ui::Font::system(14));
    about->setTextColor(ui::Color::gray());
    about->setNumberOfLines(0);
    if (free) {
        about->setText(author);
    } else {
        const std::string count = std::to_string(appOrderNum_);
        ui::AttributedString text(author + "\n" + count + "人在用");
        // The range is counted in UTF-16 units, not in the bytes of the std::string. An author of
        // four Chinese characters is 12 bytes but 4 units, so with the line break the count starts
        // at 5; for 128 users the range is {5, 3}.
        text.addForegroundColor({Utf16::length(author) + 1, Utf16::length(count)}, ui::Color::rgb(53, 195, 169));
        about->setAttributedText(text);
    }
    // Only as high as its lines, so that a short text stays above the line that closes the header.
    auto aboutFrame = about->frame();
    aboutFrame.size.height = std::min(about->sizeThatFits({aboutFrame.width(), kDetailAboutMaxHeight}).height,
                                      kDetailAboutMaxHeight);
    about->setFrame(aboutFrame);
    header->addSubview(about);
    if (AppPageOpener::isPresent(model_->invalid_time)) {
        auto expiry = makeAppCentreLabel({width - 160, 32, 150, 20}, *model_->invalid_time + "使用到期", ui::Font::system(12),
                                  ui::Color::lightGray());
        expiry->setTextAlignment(ui::TextAlignment::Right);
        // A date with its time needs more than the usual width: the label grows to the left, whole.
        const auto expiryFrame = expiry->frame();
        // The right edge stays fixed while the width grows. On a screen 320 wide the label runs
        // from 160 to 310; a text needing 190 moves its left edge to 310 - 190 = 120.
        const double expiryWidth = std::max(expiryFrame.width(), expiry->sizeThatFits({}).width);
        expiry->setFrame(
            {expiryFrame.maxX() - expiryWidth, expiryFrame.minY(), expiryWidth, expiryFrame.height()});
        header->addSubview(expiry);
    }
    detailCloseSection(*header);
    scrollBgView_->addSubview(header);
    return header->frame().maxY();
}

double APPDetailViewController::addVersions(double y) {
    if (model_->inapp_mode != 2) {
        return y;
    }
    const double width = ui::Screen::main().width();
    const bool notOrdered = model_->order_mode == 2;
    // Rows start at 32 and lie 17 apart. For three versions the rows are at 32, 49 and 66, the
    // last text line ends at 80, and the section is 17 * 3 + 37 = 88 high.
    const double height = notOrdered ? kDetailVersionRowGap * static_cast<double>(modelArray_.size()) + 37
                                     : kDetailOrderedVersionHeight;
    appExpenses_ = ui::make<ui::View>(ui::Rect{0, y, width, height});
    appExpenses_->addSubview(makeAppCentreLabel({10, 8, 200, 18}, notOrdered ? "选择应用版本" : "应用版本",
                                         ui::Font::system(12), ui::Color::gray()));
    if (notOrdered) {
        const auto self = selfAs(this);
        for (std::size_t row = 0; row < modelArray_.size(); ++row) {
            const auto& version = *modelArray_[row];
            const double rowY = 32 + kDetailVersionRowGap * static_cast<double>(row);
            auto radio = ui::make<ui::Button>(ui::Rect{10, rowY, 12, 12});
            radio->setImage(ui::Image::named("1(1).png"));
            radio->setImage(ui::Image::named("2(1).png"), ui::ControlState::Selected);
            radio->setTag(kFirstRadioTag + static_cast<int>(row));
            // The first row matches model_ here. chooseShownVersion moves away from the first
            // version only for one whose order mode is 1, and this branch runs when the shown
            // version has mode 2. setUI has set selectIndex_ to 0 to agree.
            radio->setSelected(row == 0);
            radio->addTarget(self, &APPDetailViewController::selecetBtnClicked, ui::ControlEvent::TouchUpInside);
            appExpenses_->addSubview(radio);
            radioButtons_.push_back(radio);
            auto line = ui::make<ui::Label>(ui::Rect{28, rowY - 2, width - 40, 16});
            line->setFont(ui::Font::system(12));
            line->setAttributedText(AppPrice::coloredVersionLine(version.uniform_name.value_or(""), version));
            line->setTag(kFirstVersionLabelTag + static_cast<int>(row));
            line->setUserInteractionEnabled(true);
            auto tap = ui::make<ui::TapGestureRecognizer>();
            tap->addTarget(self, &APPDetailViewController::labelTap);
            line->addGestureRecognizer(tap);
            appExpenses_->addSubview(line);
        }
    } else {
        auto line = ui::make<ui::Label>(ui::Rect{10, 30, width - 20, 16});
        line->setFont(ui::Font::system(12));
        line->setAttributedText(AppPrice::coloredVersionLine(model_->uniform_name.value_or(""), *model_));
        appExpenses_->addSubview(line);
    }
    detailCloseSection(*appExpenses_);
    scrollBgView_->addSubview(appExpenses_);
    return appExpenses_->frame().maxY();
}

double APPDetailViewController::addPreview(double y) {
    const double width = ui::Screen::main().width();
    auto section = ui::make<ui::View>(ui::Rect{0, y, width, width * kDetailPreviewRatio});
    section->addSubview(makeAppCentreLabel({10, 10, 200, 25}, "应用预览", ui::Font::system(15), ui::Color::darkGray()));
    const double half = (width - 20) / 2;
    previewStrip_ = ui::make<ui::ScrollView>(ui::Rect{10, kDetailPreviewTop, width - 20, (width - 20) * kDetailStripRatio});
    // On a screen 320 wide half is 150, so a picture is 144 wide and 144 * 1.75 = 252 high. The
    // next one starts half + 6 = 156 further on, which leaves a gap of 12.
    const double pictureWidth = half - 6;
    const auto self = selfAs(this);
    for (std::size_t index = 0; index < imagesArr_.size(); ++index) {
        auto picture = ui::make<RemoteImageView>(
            ui::Rect{static_cast<double>(index) * (half + 6), 0, pictureWidth, pictureWidth * kDetailPictureAspect},
            ui::Image::named(AppButton::kPlaceholderImageName));
        picture->setTag(kFirstPictureTag + static_cast<int>(index));
        // Each picture of the strip opens its own page of the viewer: a reader counts them.
        picture->setAccessibilityLabel(ui::spokenInRow(fmt::format("第{}张", index + 1), kPreviewName));
        picture->setImageForAllSDK_withDefaultImage(net::URL::withString(imagesArr_[index]),
                                                    ui::Image::named(AppButton::kPlaceholderImageName));
        picture->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(self, &APPDetailViewController::imgTap);
        picture->addGestureRecognizer(tap);
        previewStrip_->addSubview(picture);
    }
    previewStrip_->setContentSize({static_cast<double>(imagesArr_.size()) * (half + 4), previewStrip_->frame().height()});
    section->addSubview(previewStrip_);
    detailCloseSection(*section);
    scrollBgView_->addSubview(section);
    return section->frame().maxY();
}

double APPDetailViewController::addIntroduction(double y) {
    const double width = ui::Screen::main().width();
    const std::string introduction = model_->introduction.value_or("");
    // Measured without the line spacing set below, so the label is given 50 more than this. A text
    // measured at 40 gets a label 90 high that ends at 130, in a section 150 high.
    const double textHeight =
        FontSizeUtil::sizeOfString_withFont_withWidth(introduction, ui::Font::system(14), width - 10).height;
    auto section = ui::make<ui::View>(ui::Rect{0, y, width, textHeight + 110});
    section->addSubview(makeAppCentreLabel({10, 10, 200, 25}, "应用介绍", ui::Font::system(15), ui::Color::darkGray()));
    auto text = ui::make<ui::Label>(ui::Rect{5, 40, width - 10, textHeight + 50});
    ui::ParagraphStyle spacing;
    spacing.lineSpacing = 5;
    ui::AttributedString styled(introduction);
    styled.addParagraphStyle({0, styled.length()}, spacing);
    text->setAttributedText(styled);
    text->setFont(ui::Font::system(14));
    text->setTextColor(ui::Color::lightGray());
    text->setNumberOfLines(0);
    section->addSubview(text);
    scrollBgView_->addSubview(section);
    return section->frame().maxY();
}

void APPDetailViewController::addBottomBar() {
    const double width = ui::Screen::main().width();
    appButtonView_ = ui::make<ui::View>(
        ui::Rect{0, ui::Screen::main().height() - kBottomBarHeight, width, kBottomBarHeight});
    appButtonView_->setBackgroundColor(ui::Color::rgb(240, 241, 242));
    // The page owns these buttons and the buttons own their actions, so a strong pointer captured
    // here would form a cycle and the page would never be released.
    const std::weak_ptr<APPDetailViewController> weak = selfAs(this);
    useHelpBtn_ = ui::make<ui::Button>(ui::Rect{10, 7, 60, 25});
    useHelpBtn_->setImage(ui::Image::named("usehelp.png"));
    useHelpBtn_->setAccessibilityLabel("使用帮助");
    useHelpBtn_->setHidden(!AppPageOpener::isPresent(model_->help_url));
    useHelpBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->useHelpBtnClick();
        }
    });
    appButtonView_->addSubview(useHelpBtn_);
    okBtn_ = ui::make<ui::Button>(ui::Rect{width - 85, 7, 75, 25});
    cancelBtn_ = ui::make<ui::Button>(ui::Rect{width - 185, 7, 75, 25});
    for (const auto& button : {okBtn_, cancelBtn_}) {
        button->setCornerRadius(3);
        appButtonView_->addSubview(button);
    }
    cancelBtn_->setTitleColor(ui::Color::white());
    cancelBtn_->titleLabel()->setFont(ui::Font::system(13));
    okBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->okBtnClick();
        }
    });
    cancelBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->cancelClick();
        }
    });
    // Needs both buttons to exist, as it writes to them unchecked, and the model_ chosen for this
    // build.
    applyButtonStates();
    view()->addSubview(appButtonView_);
}

void APPDetailViewController::selecetBtnClicked(ui::Control& sender) {
    chooseVersion(sender.tag() - kFirstRadioTag);
}

void APPDetailViewController::labelTap(ui::GestureRecognizer& recognizer) {
    if (const auto label = recognizer.view()) {
        chooseVersion(label->tag() - kFirstVersionLabelTag);
    }
}

void APPDetailViewController::chooseVersion(int row) {
    // The sign is tested first, because a negative row cast to size_t would become a huge number.
    // A row can also lie past the end when a newer reply brought fewer versions without a rebuild.
    if (row < 0 || static_cast<std::size_t>(row) >= modelArray_.size()) {
        return;
    }
    for (const auto& radio : radioButtons_) {
        radio->setSelected(radio->tag() == kFirstRadioTag + row);
    }
    // The two change together: the button actions are decided from model_, while versionOrdered
    // takes the version to order from selectIndex_.
    selectIndex_ = row;
    model_ = modelArray_[static_cast<std::size_t>(row)];
}

void APPDetailViewController::useHelpBtnClick() {
    auto help = ui::make<UseHelpViewController>();
    help->helpUrl = model_->help_url.value_or("");
    pushScreen(help);
}

void APPDetailViewController::imgTap(ui::GestureRecognizer& recognizer) {
    const auto picture = recognizer.view();
    if (!picture) {
        return;
    }
    auto browser = ui::make<sdk::PhotoBrowser>(std::weak_ptr<sdk::PhotoBrowserDelegate>(selfAs(this)));
    auto& options = browser->options();
    options.displayActionButton = true;
    options.displayNavArrows = false;
    options.displaySelectionButtons = false;
    options.enableGrid = false;
    options.alwaysShowControls = true;
    options.zoomPhotosToFill = true;
    options.delayToHideElements = 0;
    options.enableSwipeToDismiss = true;
    // The tag gives the place in imagesArr_: the picture tagged 902 opens at index 2. max keeps a
    // lower tag from turning into a huge unsigned index.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max(0, picture->tag() - kFirstPictureTag)));
    presentViewController(browser, true);
}

std::size_t APPDetailViewController::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) {
    return imagesArr_.size();
}

std::shared_ptr<sdk::BrowserPhoto> APPDetailViewController::photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                                      std::size_t index) {
    // The viewer asks by index and the array is replaced at each build, so the bound is checked at
    // the time of asking and an index past the end yields null.
    return index < imagesArr_.size() ? sdk::BrowserPhoto::withURL(imagesArr_[index]) : nullptr;
}

void APPDetailViewController::photoBrowser_didDisplayPhotoAtIndex(sdk::PhotoBrowser&, std::size_t index) {
    LOG_DEBUG("Did start viewing photo at index {}", index);
}

void APPDetailViewController::photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser& browser) {
    LOG_DEBUG("Did finish modal presentation");
    browser.dismissViewController(true);
}

void APPDetailViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // Outside a navigation controller there is nothing to push onto, and the press has no effect.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

void APPDetailViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

}  // namespace lumesca
