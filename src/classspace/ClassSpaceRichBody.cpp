/*
 * Turns the plain text of a post into an HTML page and recognises the request that a tapped link
 * in that page makes. classSpaceBodyHtml cuts the text at its web links; the stretches between are
 * cut again at emoji codes, and the rest is escaped character by character. A link becomes an
 * anchor that calls the page's showVideo script, which navigates to an address beginning with a
 * private marker. classSpaceBodyLinkHook looks for that marker and returns the web address behind
 * it.
 */
#include "classspace/ClassSpaceRichBody.h"

#include <cctype>

#include <fmt/format.h>

#include "foundation/EmojiShifterUtil.h"
#include "foundation/TextPattern.h"
#include "foundation/Utf16.h"
#include "platform/os/Bundle.h"

namespace lumesca {
namespace {

// The script in the template writes this marker with a plain '^', which is matched here in its
// percent-encoded form, %5E. The two spellings have to be changed together.
constexpr std::string_view kRichBodyHookMarker = "playvideo:*&%5E";

constexpr std::string_view kRichBodyTemplateHead = "<html>\n<body>";
constexpr std::string_view kRichBodyTemplateTail =
    "</body>\n"
    "</html>\n"
    "<script>\n"
    "function showVideo(url){\n"
    "if((navigator.userAgent.indexOf('iPhone') != -1)){\n"
    "document.location = 'playvideo:*&^'+url;\n"
    "}else {\n"
    "alert('系统不支持打开该链接！');\n"
    "}\n"
    "}\n"
    "</script>";

// Compiled once, on first use. An empty result makes the caller treat the body as having no links.
const std::optional<TextPattern>& richBodyLinkPattern() {
    static const auto pattern = TextPattern::compile(
        R"(\bhttps?://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)",
        TextPattern::CaseInsensitive);
    return pattern;
}

// Accepts "(#name)" and "[#name]"; the kind of bracket later decides the picture's size, 18 or 50.
const std::optional<TextPattern>& richBodyEmojiPattern() {
    static const auto pattern = TextPattern::compile(R"(\(#\w*\)|\[#\w*\])");
    return pattern;
}

// Text between the markup: its characters escaped, its line breaks made "<br>".
void appendRichBodyText(std::string& html, std::string_view text) {
    // Going byte by byte is fine for UTF-8, as the bytes of a multi-byte character are all 0x80 or
    // above and cannot equal a character escaped here.
    for (const char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            case '\n':
                html += "<br>";
                break;
            default:
                html += c;
        }
    }
}

// The link as a single-quoted script string, itself inside a double-quoted HTML attribute: every character
// that could end either is written as a script escape, which holds no markup character.
std::string richBodyScriptArgument(std::string_view link) {
    std::string escaped;
    for (const char c : link) {
        switch (c) {
            case '\\':
            case '\'':
            case '"':
            case '&':
            case '<':
            case '>':
            case '(':
            case ')':
                // A single quote becomes \x27, which the script engine turns back into a quote
                // when it reads the string, so showVideo receives the link unchanged.
                escaped += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The picture file of an emoji's name, inside the resource folder; nothing for a name that would leave it.
std::optional<std::string> richBodyPicturePath(std::string_view pictureName) {
    if (pictureName.empty() || pictureName.find('/') != std::string_view::npos ||
        pictureName.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    return (classSpaceBodyResourceFolder() / (std::string(pictureName) + ".png")).string();
}

void appendRichBodyTextWithEmoji(std::string& html, std::u16string_view units) {
    std::size_t start = 0;
    if (richBodyEmojiPattern()) {
        for (const auto& match : richBodyEmojiPattern()->matches(units)) {
            const auto name = EmojiShifterUtil::getOrginal(match.text);
            const auto path = name ? richBodyPicturePath(*name) : std::nullopt;
            if (!path) {
                // `start` stays where it was, so a code without a picture goes out as ordinary
                // text with the next stretch.
                continue;
            }
            appendRichBodyText(html, Utf16::toUtf8(units.substr(start, match.range.location - start)));
            std::string src;
            // The path lands in a single-quoted attribute; escaping keeps an apostrophe in a
            // folder name from ending it.
            appendRichBodyText(src, *path);
            html += match.text.front() == '[' ? fmt::format("<img src='{}'  height='50' width='50' /> ", src)
                                              : fmt::format("<img src='{}'  height='18' width='18' />", src);
            start = match.range.end();
        }
    }
    appendRichBodyText(html, Utf16::toUtf8(units.substr(start)));
}

}  // namespace

std::filesystem::path classSpaceBodyResourceFolder() {
    const auto folders = os::Bundle::main().resourceFolders();
    // Without a resource folder the path is empty, and a picture's path is then just its file
    // name.
    return folders.empty() ? std::filesystem::path() : folders.front();
}

std::string classSpaceBodyHtml(std::string_view body) {
    // Match ranges count UTF-16 units, so the body is cut in that form and each piece is converted
    // back to UTF-8; byte offsets would not fit the ranges.
    const std::u16string units = Utf16::fromUtf8(body);
    std::string html(kRichBodyTemplateHead);
    std::size_t start = 0;
    if (richBodyLinkPattern()) {
        for (const auto& match : richBodyLinkPattern()->matches(std::u16string_view(units))) {
            appendRichBodyTextWithEmoji(
                html, std::u16string_view(units).substr(start, match.range.location - start));
            std::string shown;
            appendRichBodyText(shown, match.text);
            html += fmt::format(R"html(<a href="#" onClick="showVideo('{}')">{}</a>)html",
                                richBodyScriptArgument(match.text), shown);
            start = match.range.end();
        }
    }
    // Writes what follows the last link, or the whole body when no link was found and `start` is
    // still 0.
    appendRichBodyTextWithEmoji(html, std::u16string_view(units).substr(start));
    html += kRichBodyTemplateTail;
    return html;
}

ClassSpaceLinkHook classSpaceBodyLinkHook(std::string_view requestedUrl) {
    const auto marker = requestedUrl.find(kRichBodyHookMarker);
    if (marker == std::string_view::npos) {
        return {};
    }
    ClassSpaceLinkHook hook{.hooked = true};
    // The address starts right after the marker's 15 characters.
    const std::string_view address = requestedUrl.substr(marker + kRichBodyHookMarker.size());
    const auto lower = [](std::string_view text) {
        std::string folded(text);
        for (auto& c : folded) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return folded;
    };
    const std::string scheme = lower(address.substr(0, 8));
    if (scheme.starts_with("http://") || scheme.starts_with("https://")) {
        hook.target = std::string(address);
    }
    // Any other scheme leaves `hooked` true and the target unset, so the caller can tell such a
    // tap from an ordinary page load.
    return hook;
}

}  // namespace lumesca
