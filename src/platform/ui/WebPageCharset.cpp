#include "platform/ui/WebPageCharset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/net/TextCharset.h"
#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageMarkupAttributes.h"
#include "platform/ui/WebPageMarkupBounds.h"

namespace ui {
namespace {

// The set a <meta> tag whose attributes start at `at` names; nothing when it names none.
std::optional<std::string> metaCharset(std::string_view markup, std::size_t at) {
    MarkupAttributes attributes(markup, at);
    bool contentTypeEquivalent = false;
    std::optional<std::string> content;
    while (const auto attribute = attributes.next()) {
        const auto& [name, value] = *attribute;
        if (name == "charset" && !value.empty()) {
            return value;
        }
        if (name == "http-equiv") {
            contentTypeEquivalent = os::asciiLowercase(value) == "content-type";
        } else if (name == "content") {
            content = value;
        }
    }
    if (contentTypeEquivalent && content) {
        return net::charsetOfContentType(*content);
    }
    return std::nullopt;
}

// The names browsers take for GBK, whichever of its parts they name.
bool webCharsetIsGbk(std::string_view charset) {
    static constexpr std::array<std::string_view, 5> kGbkLabels{"gb2312", "gbk", "x-gbk", "csgb2312",
                                                                "chinese"};
    return std::ranges::find(kGbkLabels, os::asciiLowercase(charset)) != kGbkLabels.end();
}

// The name ICU reads a page's declared set by: GBK pages as GB18030, which holds all they use.
std::string webCharsetForReading(std::string_view charset) {
    return webCharsetIsGbk(charset) ? std::string("GB18030") : std::string(charset);
}

// The name ICU writes a page's forms and queries in: GBK pages in GBK itself, as browsers send them (a
// character outside it goes as its reference, never as a four-byte GB18030 sequence).
std::string webCharsetForSending(std::string_view charset) {
    return webCharsetIsGbk(charset) ? std::string("GBK") : std::string(charset);
}

}  // namespace

std::optional<std::string> webPageMarkupCharset(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, std::min(bytes.size(), kWebPageCharsetScanBytes));
    const std::string folded = os::asciiLowercase(head);
    std::size_t at = 0;
    while ((at = folded.find('<', at)) != std::string::npos) {
        if (folded.compare(at, 4, "<!--") == 0) {
            const auto end = folded.find("-->", at + 4);
            if (end == std::string::npos) {
                return std::nullopt;
            }
            at = end + 3;
            continue;
        }
        if (folded.compare(at, 5, "<meta") == 0 && at + 5 < folded.size() &&
            (isMarkupSpace(folded[at + 5]) || folded[at + 5] == '/')) {
            if (auto charset = metaCharset(head, at + 5)) {
                // A page cannot name a two-byte set in markup its reader has already read as ASCII.
                if (os::asciiLowercase(*charset).starts_with("utf-16")) {
                    return std::string("UTF-8");
                }
                return charset;
            }
        }
        ++at;
    }
    return std::nullopt;
}

WebPageMarkup webPageMarkup(std::string_view bytes, std::string_view declaredCharset) {
    const std::optional<std::string> charset =
        declaredCharset.empty() ? webPageMarkupCharset(bytes) : std::string(declaredCharset);
    if (!charset) {
        return {std::string(bytes), {}};
    }
    auto text = net::utf8FromCharset(bytes, webCharsetForReading(*charset), net::InvalidCharsetBytes::Replace);
    if (!text) {
        return {std::string(bytes), {}};
    }
    return {std::move(*text), webCharsetForSending(*charset)};
}

}  // namespace ui
