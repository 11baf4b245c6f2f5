#pragma once

namespace ui {
class WebView;
}

namespace lumesca::app {

// The headless phone's opening of pages a web view loads from a file of the phone (a "file:" address), as
// the document library's reader shows a downloaded document. An HTML file shows as its markup, a text file
// as its lines; a file of another kind (a PDF, a spreadsheet) is one the page holder does not draw, and its
// load finishes as a phone's does once the document is open. A file that is not there, or cannot be read,
// fails the load with an error naming it. Main thread only.
class HeadlessFilePages {
  public:
    // Whether the load under way in `web` is one of a file.
    static bool isFileLoad(const ui::WebView& web);
    // Opens the file of the load under way in `web` and finishes or fails that load.
    static void open(ui::WebView& web);
};

}  // namespace lumesca::app
