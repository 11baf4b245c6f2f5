#include "platform/ui/WebPageMarkupBounds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "platform/ui/WebPageMarkupAttributes.h"
#include "platform/ui/WebPageStyleBounds.h"
#include "platform/ui/WebPageTableBounds.h"
#include "platform/ui/WebPageWords.h"

namespace ui {

bool isMarkupSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

namespace {

constexpr std::array<std::string_view, 16> kMarkupVoidElements{
    "area", "base", "br",    "col",    "embed", "hr",  "img",    "input",
    "link", "meta", "param", "source", "track", "wbr", "keygen", "frame"};
// Elements whose content is text up to their own end tag: a "<" inside opens nothing.
constexpr std::array<std::string_view, 9> kMarkupRawTextElements{
    "script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "plaintext"};
// Elements a repeat of which closes the one open before it.
constexpr std::array<std::string_view, 8> kMarkupSelfClosingSiblings{"p",  "li", "option", "dt",
                                                                     "dd", "tr", "td",     "th"};

// The elements an end tag of another name does not close through: "</span>" with a div open inside the
// span closes nothing, as the HTML tree builder reads it.
constexpr std::array<std::string_view, 62> kMarkupSpecialElements{
    "address",  "applet",   "article",    "aside",    "blockquote", "body",    "button", "caption",
    "center",   "col",      "colgroup",   "dd",       "details",    "dir",     "div",    "dl",
    "dt",       "fieldset", "figcaption", "figure",   "footer",     "form",    "h1",     "h2",
    "h3",       "h4",       "h5",         "h6",       "head",       "header",  "hgroup", "html",
    "li",       "listing",  "main",       "marquee",  "menu",       "nav",     "object", "ol",
    "p",        "pre",      "section",    "select",   "summary",    "table",   "tbody",  "td",
    "template", "tfoot",    "th",         "thead",    "tr",         "ul",      "iframe", "noembed",
    "noframes", "noscript", "plaintext",  "textarea", "xmp",        "frameset"};
// Where the search for the element an end tag of a special element closes stops.
constexpr std::array<std::string_view, 9> kMarkupScopeBoundaries{
    "applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};

// A tag name runs, as the HTML tokenizer reads it, up to a space, "/" or ">".
bool markupIsNameCharacter(char c) {
    return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '/' && c != '>';
}

bool markupListed(std::string_view name, const auto& list) {
    return std::ranges::find(list, name) != list.end();
}

// Where the UTF-8 text `html` may be cut at or before `limit` without splitting a character.
std::size_t markupCutPoint(std::string_view html, std::size_t limit) {
    if (limit >= html.size()) {
        return html.size();
    }
    while (limit > 0 && (static_cast<unsigned char>(html[limit]) & 0xC0) == 0x80) {
        --limit;
    }
    return limit;
}

// The end of the tag opened at `start` (one past its ">"), as HTML's tokenizer finds it; the end of the text
// when it is not closed. A page read otherwise would hide its tags from the bounds while the engine still
// opens them.
std::size_t markupTagEnd(std::string_view html, std::size_t start) {
    std::size_t at = start + 1;
    if (at < html.size() && html[at] == '/') {
        ++at;
    }
    while (at < html.size() && markupIsNameCharacter(html[at])) {
        ++at;
    }
    return MarkupAttributes(html, at).tagEnd();
}

// The end of the comment, doctype or processing instruction opened at `start`: a comment at its "-->" or
// "--!>", or at once when it starts "<!-->" or "<!--->"; anything else at its first ">", quotes or not.
std::size_t markupDeclarationEnd(std::string_view html, std::size_t start) {
    const auto after = [&html](std::size_t found, std::size_t length) {
        return found == std::string_view::npos ? html.size() : found + length;
    };
    if (html.substr(start, 4) != "<!--") {
        return after(html.find('>', start), 1);
    }
    const std::size_t text = start + 4;
    for (const std::string_view abrupt : {">", "->"}) {
        if (html.substr(text, abrupt.size()) == abrupt) {
            return text + abrupt.size();
        }
    }
    return std::min(after(html.find("-->", text), 3), after(html.find("--!>", text), 4));
}

std::size_t markupFindFolded(std::string_view html, std::string_view wanted, std::size_t from) {
    const auto found = std::search(html.begin() + static_cast<std::ptrdiff_t>(from), html.end(),
                                   wanted.begin(), wanted.end(), [](char a, char b) {
                                       return std::tolower(static_cast<unsigned char>(a)) ==
                                              std::tolower(static_cast<unsigned char>(b));
                                   });
    return static_cast<std::size_t>(found - html.begin());
}

// Where the raw text of the element `name` that starts at `from` ends: at its end tag, "</" and its name
// followed by white space, "/" or ">" as the tokenizer reads one ("</styles>" ends no style sheet); the end
// of the markup when it has none.
std::size_t markupRawTextEnd(std::string_view html, std::string_view name, std::size_t from) {
    const std::string endTag = "</" + std::string(name);
    for (std::size_t close = markupFindFolded(html, endTag, from); close < html.size();
         close = markupFindFolded(html, endTag, close + 1)) {
        const std::size_t after = close + endTag.size();
        if (after < html.size() && !markupIsNameCharacter(html[after])) {
            return close;
        }
    }
    return html.size();
}

class MarkupBounder {
  public:
    MarkupBounder(std::string_view html, const WebPageMarkupLimits& limits)
        : html_(html),
          maxDepth_(limits.maxDepth),
          maxElements_(limits.maxElements),
          maxStyleSteps_(limits.maxStyleSteps),
          maxTableNesting_(limits.maxTableNesting),
          maxWords_(limits.maxWords),
          tables_(limits.maxTableCells) {
        out_.reserve(html.size());
    }

    std::string run() {
        while (at_ < html_.size()) {
            const std::size_t open = std::min(html_.find('<', at_), html_.size());
            copyText(open);
            if (open == html_.size()) {
                break;
            }
            readMarkup();
        }
        return boundedStyles();
    }

  private:
    void copyTo(std::size_t end) {
        out_.append(html_.substr(at_, end - at_));
        at_ = end;
    }

    // Copies the text up to `end` as far as the page's words stay within their bound; the rest is left out.
    void copyText(std::size_t end) {
        const std::string_view text = html_.substr(at_, end - at_);
        at_ = end;
        if (text.empty() || words_ >= maxWords_) {
            return;
        }
        std::size_t kept = text.size();
        const auto count = [&](std::string_view piece) {
            if (kept != text.size()) {
                return;
            }
            // An entity may be a space or a character lines break at, and cut the word it stands in two: the
            // piece is cut before the entity that takes it past the bound.
            std::size_t words = 1;
            std::size_t cut = 0;
            for (std::size_t entity = piece.find('&');; entity = piece.find('&', entity + 1)) {
                if (words_ + words > maxWords_) {
                    kept = static_cast<std::size_t>(piece.data() - text.data()) + cut;
                    words_ = maxWords_;
                    return;
                }
                if (entity == std::string_view::npos) {
                    break;
                }
                cut = entity;
                words += 2;
            }
            words_ += words;
        };
        splitter_.split(text, count, count);
        out_.append(text.substr(0, kept));
    }

    void readMarkup() {
        const std::string_view rest = html_.substr(at_);
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            copyTo(markupDeclarationEnd(html_, at_));
        } else if (rest.size() > 2 && rest[1] == '/' && std::isalpha(static_cast<unsigned char>(rest[2]))) {
            readEndTag();
        } else if (rest.size() > 1 && std::isalpha(static_cast<unsigned char>(rest[1]))) {
            readStartTag();
        } else {
            copyText(at_ + 1);
        }
    }

    std::string nameAt(std::size_t start) const {
        std::string name;
        for (std::size_t at = start; at < html_.size() && markupIsNameCharacter(html_[at]); ++at) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html_[at])));
        }
        return name;
    }

    // The style sheets as the page's elements and depth allow them (see WebPageStyleBudget).
    std::string boundedStyles() {
        if (styles_.empty()) {
            return std::move(out_);
        }
        // The engine's own html, head and body.
        static constexpr std::size_t kEngineLevels = 3;
        WebPageStyleBudget budget(maxStyleSteps_, elements_ + kEngineLevels, deepest_ + kEngineLevels);
        std::string bounded;
        bounded.reserve(out_.size());
        std::size_t copied = 0;
        for (const auto& [start, end] : styles_) {
            bounded.append(out_, copied, start - copied);
            bounded += budget.bounded(std::string_view(out_).substr(start, end - start));
            copied = end;
        }
        bounded.append(out_, copied);
        return bounded;
    }

    // Copies the raw text element `name` whose start tag ends at `end`, through its end tag; a style sheet's
    // text is noted, to be bounded once the page's elements are counted.
    void copyRawText(const std::string& name, std::size_t end) {
        const std::size_t close = markupRawTextEnd(html_, name, end);
        copyTo(end);
        const std::size_t textStart = out_.size();
        copyText(close);
        if (inForeignContent()) {
            escapeTagsFrom(textStart);
        }
        if (name == "style") {
            styles_.emplace_back(textStart, out_.size());
        }
        if (close < html_.size()) {
            copyTo(markupTagEnd(html_, close));
        }
    }

    // Inside an SVG picture or a MathML formula the parser reads a style sheet's or a script's content as
    // markup (HTML tags in it even end the picture), except where the picture holds HTML again: the bounds
    // cannot tell which everywhere.
    bool inForeignContent() const {
        return std::ranges::any_of(open_, [](const std::string& open) { return open == "svg" || open == "math"; });
    }

    // Makes every "<" written from `start` on a character, so that raw text opens nothing however the parser
    // reads it: a character reference where it reads markup, and where it reads raw text, where a tag could
    // not open anyway, the reference's own characters.
    void escapeTagsFrom(std::size_t start) {
        std::string escaped;
        for (const char c : std::string_view(out_).substr(start)) {
            if (c == '<') {
                escaped += "&lt;";
            } else {
                escaped += c;
            }
        }
        out_.replace(start, std::string::npos, escaped);
    }

    void leaveOut(const std::string& name, std::size_t end) {
        at_ = end;  // left out, its content staying in the deepest element open
        ++leftOut_[name];
    }

    void readStartTag() {
        const std::string name = nameAt(at_ + 1);
        const std::size_t end = markupTagEnd(html_, at_);
        const bool selfClosed = end >= 2 && html_[end - 2] == '/';
        if (markupListed(name, kMarkupRawTextElements)) {
            copyRawText(name, end);
            return;
        }
        const bool closesSibling =
            markupListed(name, kMarkupSelfClosingSiblings) && !open_.empty() && open_.back() == name;
        const bool opens = !selfClosed && !markupListed(name, kMarkupVoidElements) &&
                           open_.size() - (closesSibling ? 1 : 0) < maxDepth_ && elements_ < maxElements_;
        std::optional<std::string> cellTag;
        if (opens && ((name == "tr" && !tables_.openRow()) ||
                      (name == "table" && tables_.nesting() >= maxTableNesting_))) {
            leaveOut(name, end);
            return;
        }
        if (opens && (name == "td" || name == "th")) {
            const std::string_view attributes = html_.substr(at_ + 1 + name.size(), end - at_ - 1 - name.size());
            const WebPageCellSpans asked = webPageCellSpans(attributes);
            const auto spans = tables_.openCell(asked);
            if (!spans) {
                leaveOut(name, end);
                return;
            }
            if (*spans != asked || markupFindFolded(attributes, "span", 0) < attributes.size()) {
                cellTag = webPageCellTag(name, attributes, *spans);
            }
        }
        if (closesSibling) {
            open_.pop_back();
        }
        if (selfClosed || markupListed(name, kMarkupVoidElements)) {
            if (elements_ < maxElements_) {
                ++elements_;
                copyTo(end);
            } else {
                at_ = end;
            }
            return;
        }
        if (!opens) {
            leaveOut(name, end);
            return;
        }
        ++elements_;
        open_.push_back(name);
        deepest_ = std::max(deepest_, open_.size());
        if (name == "table") {
            tables_.openTable(open_.size() - 1);
        }
        if (cellTag) {
            out_ += *cellTag;
            at_ = end;
        } else {
            copyTo(end);
        }
    }

    // The open element an end tag of `name` closes, as the HTML tree builder finds it: the nearest of that
    // name, unless a special element (for a special name, a scope boundary) lies nearer; none otherwise.
    std::vector<std::string>::reverse_iterator closedBy(const std::string& name) {
        const bool special = markupListed(name, kMarkupSpecialElements);
        for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
            if (*open == name) {
                return open;
            }
            if (special ? markupListed(*open, kMarkupScopeBoundaries)
                        : markupListed(*open, kMarkupSpecialElements)) {
                break;
            }
        }
        return open_.rend();
    }

    void readEndTag() {
        const std::string name = nameAt(at_ + 2);
        const std::size_t end = markupTagEnd(html_, at_);
        // The end of an element left out closes nothing that holds it.
        if (const auto leftOut = leftOut_.find(name); leftOut != leftOut_.end() && leftOut->second > 0) {
            --leftOut->second;
            at_ = end;
            return;
        }
        const auto opened = closedBy(name);
        if (opened == open_.rend()) {
            at_ = end;  // the end of an element left out, or of none open where it could close it
            return;
        }
        open_.erase(std::prev(opened.base()), open_.end());
        tables_.closeTables(open_.size());
        copyTo(end);
    }

    std::string_view html_;
    std::size_t maxDepth_;
    std::size_t maxElements_;
    std::size_t maxStyleSteps_;
    std::size_t maxTableNesting_;
    std::size_t maxWords_;
    std::size_t elements_ = 0;
    std::size_t words_ = 0;
    WebPageWords splitter_;
    std::size_t deepest_ = 0;
    WebPageTableGrids tables_;
    // Where the text of each style sheet lies in what is written.
    std::vector<std::pair<std::size_t, std::size_t>> styles_;
    std::size_t at_ = 0;
    std::string out_;
    std::vector<std::string> open_;
    // The elements left out by name, whose end tags are still to come.
    std::map<std::string, std::size_t> leftOut_;
};

}  // namespace

std::string boundedWebPageMarkup(std::string_view html, const WebPageMarkupLimits& limits) {
    return MarkupBounder(html.substr(0, markupCutPoint(html, limits.maxBytes)), limits).run();
}

}  // namespace ui
