#include "platform/ui/WebPageTargets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include <litehtml/url.h>

#include "platform/net/FormEncoding.h"
#include "platform/os/AsciiCase.h"

namespace ui {
namespace {

std::string webTargetsTag(const litehtml::element& element) {
    const char* tag = element.get_tagName();
    return tag ? os::asciiLowercase(tag) : std::string();
}

std::string webTargetsAttribute(const litehtml::element& element, const char* name) {
    const char* value = element.get_attr(name);
    return value ? std::string(value) : std::string();
}

bool webTargetsHasAttribute(const litehtml::element& element, const char* name) {
    return element.get_attr(name) != nullptr;
}

std::string webTargetsText(const litehtml::element::ptr& element) {
    litehtml::tstring text;
    element->get_text(text);
    return webPageCollapsedText(text);
}

// Calls `visit` for `root` and everything below it, in tree order, without recursion: a page's depth is
// bounded, but not small.
template <class Visit>
void webTargetsWalk(const litehtml::element::ptr& root, Visit&& visit) {
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        const auto element = std::move(pending.back());
        pending.pop_back();
        if (!visit(element)) {
            continue;
        }
        for (auto child = element->get_children_count(); child > 0; --child) {
            pending.push_back(element->get_child(static_cast<int>(child - 1)));
        }
    }
}

Rect webTargetsUnion(const Rect& a, const Rect& b) {
    const double left = std::min(a.minX(), b.minX());
    const double top = std::min(a.minY(), b.minY());
    return {left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top};
}

// Where the element shows: the union of the boxes its text and pictures were laid out in (an inline
// link's own box is empty), or its own box.
Rect webTargetsBox(const litehtml::element::ptr& element) {
    std::optional<Rect> box;
    webTargetsWalk(element, [&box](const litehtml::element::ptr& part) {
        if (part->get_children_count() > 0 || !part->is_visible()) {
            return true;
        }
        const litehtml::position placed = part->get_placement();
        if (placed.width > 0 && placed.height > 0) {
            const Rect rect{static_cast<double>(placed.x), static_cast<double>(placed.y),
                            static_cast<double>(placed.width), static_cast<double>(placed.height)};
            box = box ? webTargetsUnion(*box, rect) : rect;
        }
        return true;
    });
    if (box) {
        return *box;
    }
    // A form control the engine draws no box for still answers a finger where it stands.
    static constexpr double kSmallestTapSide = 44;
    const litehtml::position placed = element->get_placement();
    return {static_cast<double>(placed.x), static_cast<double>(placed.y),
            std::max(kSmallestTapSide, static_cast<double>(placed.width)),
            std::max(kSmallestTapSide / 2, static_cast<double>(placed.height))};
}

bool webTargetsIsSubmit(const litehtml::element& element, const std::string& tag) {
    const std::string type = os::asciiLowercase(webTargetsAttribute(element, "type"));
    if (tag == "button") {
        return type.empty() || type == "submit";
    }
    return tag == "input" && (type == "submit" || type == "image");
}

// The fields a form sends, in tree order, with the submit button that was pressed.
net::FormFields webTargetsFormFields(const litehtml::element::ptr& form, const litehtml::element& pressed) {
    net::FormFields fields;
    webTargetsWalk(form, [&fields, &pressed](const litehtml::element::ptr& element) {
        const std::string tag = webTargetsTag(*element);
        const std::string name = webTargetsAttribute(*element, "name");
        if (name.empty() || webTargetsHasAttribute(*element, "disabled")) {
            return true;
        }
        if (tag == "input") {
            const std::string type = os::asciiLowercase(webTargetsAttribute(*element, "type"));
            if (type == "submit" || type == "image" || type == "button" || type == "reset" ||
                type == "file") {
                if (element.get() == &pressed) {
                    fields.emplace_back(name, webTargetsAttribute(*element, "value"));
                }
            } else if (type == "checkbox" || type == "radio") {
                if (webTargetsHasAttribute(*element, "checked")) {
                    fields.emplace_back(name, element->get_attr("value", "on"));
                }
            } else {
                fields.emplace_back(name, webTargetsAttribute(*element, "value"));
            }
        } else if (tag == "button" && element.get() == &pressed) {
            fields.emplace_back(name, webTargetsAttribute(*element, "value"));
        } else if (tag == "textarea") {
            litehtml::tstring text;
            element->get_text(text);
            fields.emplace_back(name, text);
        }
        return tag != "textarea";
    });
    return fields;
}

URLRequest webTargetsFormRequest(const litehtml::element::ptr& form, const litehtml::element& pressed,
                                 const std::string& baseURL) {
    const std::string action = webTargetsAttribute(*form, "action");
    const std::string address = action.empty() ? baseURL : webPageResolvedAddress(baseURL, action);
    const std::string encoded = net::formEncode(webTargetsFormFields(form, pressed));
    URLRequest request;
    if (os::asciiLowercase(webTargetsAttribute(*form, "method")) == "post") {
        request.url = address;
        request.method = "POST";
        request.body = encoded;
        request.headers["Content-Type"] = "application/x-www-form-urlencoded";
        return request;
    }
    // A form sent by GET replaces the action's query and drops its fragment.
    request.url = address.substr(0, address.find_first_of("?#")) + "?" + encoded;
    return request;
}

}  // namespace

std::string webPageCollapsedText(std::string_view text) {
    std::string collapsed;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
            space = !collapsed.empty();
            continue;
        }
        if (space) {
            collapsed += ' ';
            space = false;
        }
        collapsed += c;
    }
    return collapsed;
}

std::string webPageResolvedAddress(const std::string& baseURL, const std::string& reference) {
    return litehtml::resolve(litehtml::url(baseURL), litehtml::url(reference)).string();
}

std::vector<WebPageTarget> webPageTargets(const litehtml::element::ptr& root, const std::string& baseURL) {
    std::vector<WebPageTarget> targets;
    if (!root) {
        return targets;
    }
    std::vector<std::pair<litehtml::element*, litehtml::element::ptr>> forms;
    webTargetsWalk(root, [&](const litehtml::element::ptr& element) {
        if (targets.size() >= WebPage::kMaxTargets) {
            return false;
        }
        const std::string tag = webTargetsTag(*element);
        if (tag.empty() || !element->is_visible()) {
            return !tag.empty();
        }
        const std::string onclick = webTargetsAttribute(*element, "onclick");
        const std::string href = webTargetsAttribute(*element, "href");
        WebPageTarget target;
        if (tag == "form") {
            forms.emplace_back(element.get(), element);
        } else if (tag == "a" && !href.empty() && onclick.empty()) {
            static constexpr std::string_view kScriptScheme = "javascript:";
            if (os::asciiLowercase(href.substr(0, kScriptScheme.size())) == kScriptScheme) {
                target.script = href.substr(kScriptScheme.size());
            } else {
                target.request = URLRequest{webPageResolvedAddress(baseURL, href)};
            }
        } else if (!onclick.empty()) {
            target.script = onclick;
        } else if (webTargetsIsSubmit(*element, tag)) {
            // The form around the button: the innermost one that holds it.
            for (auto holder = element->parent(); holder; holder = holder->parent()) {
                const auto form = std::ranges::find(forms, holder.get(), &decltype(forms)::value_type::first);
                if (form != forms.end()) {
                    target.request = webTargetsFormRequest(form->second, *element, baseURL);
                    target.type = WebNavigationType::FormSubmitted;
                    break;
                }
            }
        }
        if (target.request || !target.script.empty()) {
            target.box = webTargetsBox(element);
            target.text = tag == "input" ? webTargetsAttribute(*element, "value") : webTargetsText(element);
            targets.push_back(std::move(target));
        }
        return true;
    });
    return targets;
}

std::optional<WebPageRefresh> webPageRefresh(const litehtml::element::ptr& root, const std::string& baseURL) {
    if (!root) {
        return std::nullopt;
    }
    for (const auto& meta : root->select_all("meta")) {
        if (os::asciiLowercase(webTargetsAttribute(*meta, "http-equiv")) != "refresh") {
            continue;
        }
        // "5; url=next.html", or "0;URL='next.html'".
        const std::string content = webTargetsAttribute(*meta, "content");
        char* end = nullptr;
        const double seconds = std::strtod(content.c_str(), &end);
        const std::string lower = os::asciiLowercase(content);
        const auto named = lower.find("url=");
        if (end == content.c_str() || seconds < 0 || named == std::string::npos) {
            continue;
        }
        std::string address = content.substr(named + 4);
        address.erase(0, address.find_first_not_of(" \t'\""));
        address.erase(address.find_last_not_of(" \t'\"") + 1);
        if (!address.empty()) {
            return WebPageRefresh{seconds, webPageResolvedAddress(baseURL, address)};
        }
    }
    return std::nullopt;
}

}  // namespace ui
