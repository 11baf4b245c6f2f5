/*
 * Carries out what a person does on the class feed: switching tabs, opening composers from the
 * sliding menu, praising, commenting, viewing photos and replacing the header picture. Server
 * replies that touch the screen reach it through weak pointers, so one that arrives after the
 * screen is gone does nothing. A comment passes through stored state: opening the bar records the
 * post and the mode, sending copies them into the request, and a good reply goes through
 * takenComments_ to the rows. Whatever alters a post's content must drop its entry in rowLayouts_
 * before the rows are redrawn. The menu's views must be built before the menu is first toggled.
 */
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassFeedChanges.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpaceOwnComment.h"
#include "classspace/ClassSpacePostPublishing.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/CommentView.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DataGetters.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringCleaning.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/ModalPhotoBrowser.h"
#include "widgets/RemoteImageView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Affects only the bytes sent: the header shows the bitmap as picked, not the encoded copy.
constexpr double kClassFeedHeaderJpegQuality = 0.5;

}  // namespace

// ---- Header tabs and the post menu ----

void MainClassSpaceViewController::OnSwitchButtonPress(int tag) {
    // A tap on the tab already shown does nothing, and without a navigation controller there is
    // nowhere to push.
    if (tag == tab_ || !navigationController()) {
        return;
    }
    // Each tab is a screen of its own. From tab 0, tag 2 pushes a second feed for the same group,
    // while this one keeps its tab, posts and menu state underneath.
    auto other = ui::make<MainClassSpaceViewController>();
    other->initWithGroup_withSelected(group_, tag);
    navigationController()->pushViewController(other, true);
}

void MainClassSpaceViewController::buildMenu() {
    const auto& screen = ui::Screen::main();
    // The feed is pushed over the tab root, so no tab bar stands below it: the area under the navigation bar
    // reaches the screen's bottom, and nothing of the feed shows undimmed beneath the menu or the comment bar.
    maskV_ = ui::make<ui::View>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    // The closed menu is parked above the mask's top edge; clipping keeps it from being drawn over
    // the navigation bar there and while it slides.
    maskV_->setClipsToBounds(true);
    maskV_->setHidden(true);
    auto dimming = ui::make<ui::Button>(maskV_->bounds());
    dimming->setBackgroundColor(ui::Color::black());
    dimming->setAlpha(0.5);
    // The feed owns the mask, which owns this button and its handler, so a strong capture would
    // form a cycle and keep the feed alive.
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    // One touch sends several events; the first closes the menu and the rest find it closed.
    dimming->addTarget(this, ui::ControlEvent::AllEvents, [weak](ui::Control&) {
        if (const auto feed = weak.lock(); feed && feed->menuOpen_) {
            feed->Touch();
        }
    });
    maskV_->addSubview(dimming);
    // Starts closed at y = -75, one menu height above the mask, and slides to y = 0. The order of
    // the entries must match the composers in press_index.
    menuV_ = ui::make<RectViewForMessage>(ui::Rect{0, -kMenuHeight, screen.width(), kMenuHeight},
                                          std::vector<RectViewForMessage::Entry>{{"文字", "top_text.png"},
                                                                                 {"图片", "top_picture.png"},
                                                                                 {"声音", "top_voice.png"}},
                                          true, "menu_bg_pressed.png");
    menuV_->delegate = std::weak_ptr<RectViewForMessageDelegate>(selfAs(this));
    // Added after the dimming button, so the menu lies above it and a touch on a column does not
    // land on the dimming layer.
    maskV_->addSubview(menuV_);
    view()->addSubview(maskV_);
}

void MainClassSpaceViewController::showMenu() {
    // The album tab goes straight to the picture composer, so menuOpen_ stays as it is and the
    // button is not disabled.
    if (tab_ == 1) {
        pushComposer("AddPictureTopicViewController", 1);
        return;
    }
    toggleMenu();
}

void MainClassSpaceViewController::Touch() {
    toggleMenu();
}

void MainClassSpaceViewController::toggleMenu() {
    // The state flips before the slide begins, so anything that reads menuOpen_ meanwhile sees
    // where the menu is heading, not where it is. The dimming layer relies on this to ignore the
    // later events of one touch.
    menuOpen_ = !menuOpen_;
    // The button ignores taps while the menu slides.
    if (m_rightBtn) {
        m_rightBtn->setEnabled(false);
        m_rightBtn->setSelected(menuOpen_);
    }
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    showMenuWithBool_complete(menuOpen_, [weak] {
        if (const auto feed = weak.lock(); feed && feed->m_rightBtn) {
            feed->m_rightBtn->setEnabled(true);
        }
    });
}

void MainClassSpaceViewController::showMenuWithBool_complete(bool show, std::function<void()> completion) {
    // The mask holds the menu, so it must be visible before the slide in starts, or the movement
    // would not be seen.
    if (show) {
        maskV_->setHidden(false);
    }
    const std::weak_ptr<RectViewForMessage> menu = menuV_;
    const std::weak_ptr<ui::View> mask = maskV_;
    ui::View::animate(
        kMenuSlideSeconds,
        [menu, show] {
            if (const auto shown = menu.lock()) {
                auto frame = shown->frame();
                // Closed is minus the menu's own height: with a height of 75, y goes to -75 when
                // hiding and to 0 when showing.
                frame.origin.y = show ? 0 : -frame.height();
                shown->setFrame(frame);
            }
        },
        [mask, show, completion = std::move(completion)](bool) {
            // On closing, the mask is hidden after the slide, since hiding it earlier would cut
            // the movement short. The animation's finished flag is ignored, so the completion that
            // enables the bar button does not depend on it.
            if (const auto area = mask.lock(); area && !show) {
                area->setHidden(true);
            }
            if (completion) {
                completion();
            }
        });
}

void MainClassSpaceViewController::press_index(int index) {
    static constexpr const char* composers[] = {"AddTextTopicViewController", "AddPictureTopicViewController",
                                                "AddVoiceViewController"};
    if (index >= 0 && index <= 2) {
        pushComposer(composers[index], index);
    }
    // Touch toggles, so calling it with the menu closed would open it.
    if (menuOpen_) {
        Touch();
    }
}

// Creates the composer by its registered name and prepares it according to `index`. An unknown
// name or a missing navigation controller pushes nothing; a screen that is not a
// ClassSpacePostScreenEntry is still pushed, but without the class id.
void MainClassSpaceViewController::pushComposer(const std::string& className, int index) {
    auto screen = ui::ClassRegistry::shared().createController(className);
    const auto navigation = navigationController();
    if (!screen || !navigation) {
        return;
    }
    const bool notice = tab_ == 2;
    if (const auto entry = std::dynamic_pointer_cast<ClassSpacePostScreenEntry>(screen)) {
        switch (index) {
            case 0:
                // This method's name differs by one letter from the one in the default case. They
                // are two separate methods, so the calls are not interchangeable.
                entry->initWithClassId_bSycNotice(classId(), notice);
                break;
            case 1:
                entry->initWithClassId(classId());
                // The picture composer learns its destination through flags after it has the class
                // id: album on tab 1, notice on tab 2, neither on tab 0.
                if (tab_ == 1) {
                    entry->setBSynAlbum(true);
                } else if (notice) {
                    entry->setBSynNotice(true);
                }
                break;
            default:
                entry->initWithClassId_bSyncNotice(classId(), notice);
                break;
        }
    }
    // The second argument is whether the push is animated. Index 2 on tab 0 gives false, index 2
    // on tab 2 gives true, and indexes 0 and 1 give true on every tab.
    navigation->pushViewController(screen, index != 2 || notice);
}

void MainClassSpaceViewController::pushDetail(const std::shared_ptr<CSDynamicItem>& post) {
    auto screen = ui::ClassRegistry::shared().createController("TopicDetailViewController");
    const auto navigation = navigationController();
    // A null post is turned away here, so callers need not check for it.
    if (!screen || !navigation || !post) {
        return;
    }
    if (const auto entry = std::dynamic_pointer_cast<ClassSpacePostScreenEntry>(screen)) {
        entry->initWithDynamic_withClassId(post, classId());
    }
    navigation->pushViewController(screen, true);
}

// ---- Praise ----

void MainClassSpaceViewController::praiseTalkWith_andisLove(std::int64_t row, bool praise) {
    if (row < 0 || static_cast<std::size_t>(row) >= posts_.size()) {
        return;
    }
    showWaitingView();
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    // The cell toggled its button already; redrawing the rows from the posts puts it back when the praise
    // did not go through.
    auto restoreButtons = [weak] {
        if (const auto feed = weak.lock()) {
            feed->redrawRows();
        }
    };
    // The post's id is taken from the row now, so a reload that moves the rows while the request
    // is out cannot turn the praise to another post. The flag travels as text: "0" for true, "-1"
    // for false.
    HttpConnctionManager::sharedInstance().praisedDynamicMsg_praised_classId_successBlock_failedBolck(
        posts_[static_cast<std::size_t>(row)]->strId, praise ? "0" : "-1", classId(),
        [weak, restoreButtons](const nlohmann::json& reply) {
            const auto feed = weak.lock();
            if (!feed) {
                return;
            }
            // Taken down before the reply is judged, so success and refusal both end the wait; the
            // failure callback does the same.
            feed->removeWaitingView();
            // What the server took reloads the feed through ClassFeedChanges.
            if (isReplySuccess(reply)) {
                return;
            }
            restoreButtons();
            feed->showTip(replyRefusalText(reply));
        },
        [weak, restoreButtons](const ApiOperationPtr&, const ApiError&) {
            if (const auto feed = weak.lock()) {
                feed->removeWaitingView();
                restoreButtons();
            }
        });
}

// ---- Comments and replies ----

void MainClassSpaceViewController::openCommentBar(std::int64_t row, bool isComment,
                                                  std::optional<CSCommentItem> repliedComment) {
    // A row outside the posts leaves this null. The bar still opens, but EndComment_withText then
    // sends nothing.
    commentedPost_ = row >= 0 && static_cast<std::size_t>(row) < posts_.size()
                         ? posts_[static_cast<std::size_t>(row)]
                         : nullptr;
    // A reply with no comment to answer becomes a plain comment. So when bIsComment_ is false,
    // beReplyItem_ holds a value, which the lines below and EndComment_withText dereference
    // without a check.
    bIsComment_ = isComment || !repliedComment;
    beReplyItem_ = std::move(repliedComment);
    commentV_->setShowisComment_WithReplyTips(bIsComment_,
                                              bIsComment_ ? std::string() : "回复" + beReplyItem_->strUserName + ":");
    commentV_->showMenuWithBool_complete(true, [] {});
}

void MainClassSpaceViewController::EndComment_withText(CommentView& /*bar*/, const std::string& text) {
    // Guards the send itself, besides the disabled button: a second call while a comment is out is
    // dropped.
    if (commenting_.isOut()) {
        return;
    }
    // The trimmed text is what gets checked, sent and shown, so input of blanks alone counts as
    // empty.
    const std::string content = StringCleaning::stringByTrimmingBlank(text);
    if (content.empty()) {
        showTip("输入不能为空");
        return;
    }
    if (!commentedPost_) {
        return;
    }
    // Everything the reply will need is copied now, because opening the bar for another post
    // overwrites these members while the request is out. A comment targets the post's id with type
    // "4" and no user; a reply targets the comment's id with type "5" and that comment's author.
    // postId is the post's in both cases, since the result is shown under the post.
    const bool isComment = bIsComment_;
    const std::string postId = commentedPost_->strId;
    const CSCommentItem replied = isComment ? CSCommentItem{} : *beReplyItem_;
    const std::string targetId = isComment ? commentedPost_->strId : beReplyItem_->strCommentId;
    const std::string userId = isComment ? std::string() : beReplyItem_->strUserId;
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    const std::weak_ptr<CommentView> weakBar = commentV_;
    // This function undoes the disabling of the send button below once the press is over. It holds
    // the bar weakly, so it may run after the bar is gone.
    const auto press = commenting_.press([weakBar] {
        if (const auto bar = weakBar.lock()) {
            bar->btnSend()->setEnabled(true);
        }
    });
    commentV_->btnSend()->setEnabled(false);
    HttpConnctionManager::sharedInstance()
        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
            targetId, classId(), userId, isComment ? "4" : "5", classSpacePostRole(), content, std::string(),
            "-1", "-1",
            press->bind(
                weak,
                [weakBar, isComment, postId, replied, content](MainClassSpaceViewController& feed,
                                                                const nlohmann::json& reply) {
                    // A refusal leaves the bar open with its text, so the person can send again
                    // without retyping.
                    if (!isReplySuccess(reply)) {
                        feed.showTip((isComment ? "评论失败," : "回复失败,") +
                                     dtoStringForKey(reply, "desc").value_or(""));
                        return;
                    }
                    if (const auto sent = weakBar.lock()) {
                        sent->clearInput();
                        sent->showMenuWithBool_complete(false, [] {});
                    }
                    // What is recorded joins the text as sent with the server's reply, so the
                    // comment can show before the feed has reloaded.
                    if (isComment) {
                        feed.takenComments_.tookComment(postId, classSpaceOwnComment(content, reply));
                    } else {
                        feed.takenComments_.tookReply(postId, classSpaceOwnReply(replied, content, reply));
                    }
                    // ClassFeedChanges reloads the feed for what the server took.
                    feed.showTakenComments();
                }),
            press->bind(weak, [isComment](MainClassSpaceViewController& feed, const ApiOperationPtr&,
                                          const ApiError&) {
                feed.showTip(isComment ? "评论失败，请稍后再试。" : "回复失败，请稍后再试。");
            }));
}

void MainClassSpaceViewController::showTakenComments() {
    std::vector<const CSDynamicItem*> changed;
    // False means no shown row was altered, for instance when the post is not among them, and the
    // redraw is skipped.
    if (!takenComments_.showIn(posts_, &changed)) {
        return;
    }
    // Only the altered posts lose their layouts; the others keep theirs, so the redraw does not
    // measure them again.
    for (const auto* post : changed) {
        rowLayouts_.erase(post);
    }
    redrawRows();
}

void MainClassSpaceViewController::hideMoreComments(const std::shared_ptr<CSDynamicItem>& post) {
    if (!post) {
        return;
    }
    post->collapseComments();
    // Collapsing changes the row's height, so the cached layout must go before the redraw, which
    // would otherwise reuse the old height.
    rowLayouts_.erase(post.get());
    redrawRows();
}

void MainClassSpaceViewController::clickDeleteDelegate(std::int64_t row) {
    if (row < 0 || static_cast<std::size_t>(row) >= posts_.size()) {
        return;
    }
    HttpConnctionManager::sharedInstance().delDynamics_type_successBlock_failedBolck(
        posts_[static_cast<std::size_t>(row)]->strId, ClassFeedChanges::kPostType,
        [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
}

// ---- Photos ----

void MainClassSpaceViewController::onSeeCurrentImageIdBigPic_withIndex(const std::vector<std::string>& paths,
                                                                         std::size_t index,
                                                                         const CSDynamicItem& post) {
    // The browser fetches its photos through the two delegate methods below, so the list must be
    // complete before it is presented. It is rebuilt for each opening, with the paths' order kept
    // so that `index` still points at the tapped picture.
    arrBigImage_.clear();
    for (const auto& path : paths) {
        arrBigImage_.push_back(resolveClassSpaceImageURL(path, post.iType, ClassSpaceImageSize::Full));
    }
    presentModalPhotoBrowser(*this, std::weak_ptr<sdk::PhotoBrowserDelegate>(selfAs(this)), index,
                             arrBigImage_.size(), {.alwaysShowControls = true, .albumMarks = true});
}

std::size_t MainClassSpaceViewController::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) {
    return arrBigImage_.size();
}

std::shared_ptr<sdk::BrowserPhoto> MainClassSpaceViewController::photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                                         std::size_t index) {
    // An index past the end gives null instead of reading outside the list.
    return index < arrBigImage_.size() ? sdk::BrowserPhoto::withURL(arrBigImage_[index]) : nullptr;
}

// ---- The class header picture ----

void MainClassSpaceViewController::uploadHeaderPicture(const img::Bitmap& picture) {
    const auto jpeg = img::encodeJpeg(picture, kClassFeedHeaderJpegQuality);
    // Returns before the counter is raised, as no reply would come to lower it again.
    if (!jpeg) {
        return;
    }
    // Copies the bitmap, because the caller's reference may no longer be valid when the server
    // answers.
    const auto shown = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(picture));
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    // Each upload adds one, and whichever callback runs takes it off again. With two uploads out
    // the count is 2, and the first answer leaves 1. A new way out of the callbacks must keep this
    // balance.
    ++headerPicturesOut_;
    HttpConnctionManager::sharedInstance().changeBackground_withClassId_successBlock_failedBolck(
        std::string(jpeg->begin(), jpeg->end()), classId(),
        [weak, shown](const nlohmann::json& reply) {
            const auto feed = weak.lock();
            if (!feed) {
                return;
            }
            // Lowered before the refusal check, so a refused picture no longer counts as out
            // either.
            --feed->headerPicturesOut_;
            // The change is answered without a code: the header keeps its picture only when a code in the
            // reply says the server refused the new one.
            if (isReplyRefused(reply)) {
                feed->showTip(replyRefusalText(reply, "desc"));
                return;
            }
            if (feed->picAds_) {
                feed->picAds_->showPicture(shown);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto feed = weak.lock()) {
                --feed->headerPicturesOut_;
            }
        });
}

void MainClassSpaceViewController::magnifyImage() {
    // For anyone but a teacher the call ends here and no sheet appears.
    if (!LoginUserUtil::isTeacher()) {
        return;
    }
    auto sheet = ui::make<ui::ActionSheet>("", std::string("取消"), std::nullopt,
                                           std::vector<std::string>{"相册", "拍照"});
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    sheet->setHandler([weak](ui::Alert&, int index) {
        const auto feed = weak.lock();
        if (!feed) {
            return;
        }
        // The indexes follow the order of the sheet's titles: 0 is the library, 1 the camera. Any
        // other index does nothing, so reordering the titles means changing these tests.
        if (index == 0) {
            LocalImageHelper::selectPhotoFromLibray(feed);
        } else if (index == 1) {
            LocalImageHelper::selectPhotoFromCamera(feed);
        }
    });
    sheet->showInView(view());
}

void MainClassSpaceViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    picker.dismissViewController(false);
    // The edited picture wins when there is one; otherwise the original is used. If neither is
    // there, or the chosen one has no bitmap, the picker just closes and the header stays as it
    // was.
    const auto& chosen = media.editedImage ? media.editedImage : media.originalImage;
    if (chosen && chosen->bitmap()) {
        uploadHeaderPicture(*chosen->bitmap());
    }
}

void MainClassSpaceViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

}  // namespace lumesca
