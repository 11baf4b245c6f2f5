/*
 * Ties picture loads to views, so that a late answer cannot overwrite a newer one. One shared
 * table maps a view's address to its current load number, URL and token. start replaces the entry,
 * applies the placeholder and asks WebImageManager; the answer is used only if the entry still has
 * the same load number. The public setters differ just in the closure that puts a picture into the
 * view.
 */
#include "platform/sdk/WebImageViews.h"

#include <functional>
#include <map>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace sdk {
namespace {

// The load each view has going, and the URL it was given last.
class ViewImageLoads {
  public:
    using Apply = std::function<void(const ui::ImagePtr&)>;

    static ViewImageLoads& shared() {
        static ViewImageLoads instance;
        return instance;
    }

    void start(const std::shared_ptr<ui::View>& view, const std::string& url, const ui::ImagePtr& placeholder,
               const Apply& apply, WebImageManager::Completion completion) {
        // Erasing the earlier entry also makes its answer stale, should that still arrive.
        cancel(*view);
        // Nothing here hears a view being destroyed, so leftover entries are swept out whenever a
        // load starts.
        std::erase_if(entries_, [](const auto& entry) { return entry.second.view.expired(); });
        const std::uint64_t load = nextLoad_++;
        // The entry must be in place before load is called: a cached picture is answered inside
        // that call, and isCurrent would reject it without an entry.
        entries_[view.get()] = {view, url, load, WebImageManager::kAnsweredAtOnce};
        apply(placeholder);
        std::weak_ptr<ui::View> weak = view;
        const auto token = WebImageManager::shared().load(
            url,
            [this, weak, load, apply, completion = std::move(completion)](const WebImageOutcome& outcome) {
                const auto shown = weak.lock();
                // If load 7 is followed by load 8 on the same view, the answer to 7 finds 8 in the
                // entry and ends here, without its completion being called.
                if (!shown || !isCurrent(*shown, load)) {
                    return;
                }
                // The load is over, so a later cancel passes a token that WebImageManager ignores.
                entries_[shown.get()].token = WebImageManager::kAnsweredAtOnce;
                if (outcome.image) {
                    apply(outcome.image);
                }
                // Comes last because the completion may start another load on this view, which
                // replaces the entry.
                if (completion) {
                    completion(outcome);
                }
            });
        // Unless the answer came at once (and perhaps started another load on the view), keep the token.
        if (const auto found = entries_.find(view.get());
            found != entries_.end() && found->second.load == load) {
            // If the completion of cached load 7 has started load 8, the entry belongs to 8 and
            // must keep that token, or 8 could no longer be cancelled.
            found->second.token = token;
        }
    }

    void cancel(const ui::View& view) {
        const auto found = entries_.find(&view);
        if (found == entries_.end()) {
            return;
        }
        WebImageManager::shared().cancel(found->second.token);
        entries_.erase(found);
    }

    std::optional<std::string> url(const ui::View& view) const {
        const auto found = entries_.find(&view);
        // An entry can outlive its view until the next start. The check keeps a new view at the
        // same address from being given the old view's URL.
        if (found == entries_.end() || found->second.view.lock().get() != &view) {
            return std::nullopt;
        }
        return found->second.url;
    }

  private:
    struct Entry {
        std::weak_ptr<ui::View> view;
        std::string url;
        std::uint64_t load = 0;
        WebImageManager::Token token = WebImageManager::kAnsweredAtOnce;
    };

    bool isCurrent(const ui::View& view, std::uint64_t load) const {
        const auto found = entries_.find(&view);
        return found != entries_.end() && found->second.load == load;
    }

    ViewImageLoads() = default;

    std::map<const ui::View*, Entry> entries_;
    std::uint64_t nextLoad_ = 1;
};

}  // namespace

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     ui::ImagePtr placeholder, WebImageManager::Completion completion) {
    if (!view) {
        return;
    }
    // The closure may wait as long as the download does; a strong pointer would keep the view
    // alive until then.
    std::weak_ptr<ui::ImageView> weak = view;
    ViewImageLoads::shared().start(
        view, url, placeholder,
        [weak](const ui::ImagePtr& picture) {
            if (auto shown = weak.lock()) {
                shown->setImage(picture);
            }
        },
        std::move(completion));
}

void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               ui::ControlState state, ui::ImagePtr placeholder,
                               WebImageManager::Completion completion) {
    if (!button) {
        return;
    }
    std::weak_ptr<ui::Button> weak = button;
    // Loads are keyed by the button alone, not by state, so starting one for a second state
    // cancels a load still running for the first.
    ViewImageLoads::shared().start(
        button, url, placeholder,
        [weak, state](const ui::ImagePtr& picture) {
            if (auto shown = weak.lock()) {
                shown->setBackgroundImage(picture, state);
            }
        },
        std::move(completion));
}

void cancelImageLoad(const ui::View& view) {
    ViewImageLoads::shared().cancel(view);
}

std::optional<std::string> imageURL(const ui::View& view) {
    return ViewImageLoads::shared().url(view);
}

}  // namespace sdk
