#pragma once

#include <memory>

namespace ui {

class WebView;

// What fetches web views' pages, as a phone's web engine does: each web view hands every load it starts to
// the application's page loader (Application::webPageLoader), wherever the view is shown or whether it is
// shown at all, and the loader hands back what the load gives through the view (showFetchedPage, finishLoad,
// failLoad). With no loader installed a web view fetches nothing: its loads wait for whoever plays them.
class WebPageLoader {
  public:
    // One load under way. Letting go of it lets go of what the load still waits for: a load replaced or
    // stopped shows nothing of what arrives for it later.
    class Loading {
      public:
        virtual ~Loading() = default;
    };

    virtual ~WebPageLoader() = default;

    // Starts the load `web` has just started (the last of its loads); nothing when there is nothing to fetch.
    virtual std::unique_ptr<Loading> startLoading(const std::shared_ptr<WebView>& web) = 0;
};

}  // namespace ui
