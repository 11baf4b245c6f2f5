#include "platform/ui/WebPageTargets.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/net/FormEncoding.h"
#include "platform/net/TextCharset.h"
#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageAddress.h"
#include "platform/ui/WebPageRefresh.h"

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

bool webTargetsContains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// The boxes `part` lays out itself, on the page: an inline element's one box a line, a block's border box,
// a text run's or a picture's own box.
void webTargetsOwnBoxes(const litehtml::element::ptr& part, std::vector<Rect>& boxes) {
    const litehtml::position placed = part->get_placement();
    const litehtml::position& own = part->get_position();
    std::vector<litehtml::position> laid;
    if (part->get_children_count() == 0) {
        laid.push_back(own);
    } else if (part->get_display() == litehtml::display_inline) {
        part->get_inline_boxes(laid);
    } else {
        litehtml::position border = own;
        border += part->get_paddings();
        border += part->get_borders();
        laid.push_back(border);
    }
    // What the engine places is relative to the parent's box; the page is the sum of the parents'.
    const int parentX = placed.x - own.x;
    const int parentY = placed.y - own.y;
    for (const auto& box : laid) {
        if (box.width > 0 && box.height > 0) {
            boxes.push_back({static_cast<double>(parentX + box.x), static_cast<double>(parentY + box.y),
                             static_cast<double>(box.width), static_cast<double>(box.height)});
        }
    }
}

// Every box the element and what it holds lay out, none inside another already found: a link's words,
// pictures and its own block all answer a tap, and nothing between a link's lines does. At most
// kMaxTargetBoxes; what lies past them widens the last.
std::vector<Rect> webTargetsBoxes(const litehtml::element::ptr& element) {
    static constexpr std::size_t kMaxTargetBoxes = 32;
    std::vector<Rect> boxes;
    std::vector<Rect> found;
    webTargetsWalk(element, [&](const litehtml::element::ptr& part) {
        if (!part->is_visible()) {
            return false;
        }
        found.clear();
        webTargetsOwnBoxes(part, found);
        for (const Rect& box : found) {
            if (std::ranges::any_of(boxes, [&box](const Rect& kept) { return webTargetsContains(kept, box); })) {
                continue;
            }
            if (boxes.size() < kMaxTargetBoxes) {
                boxes.push_back(box);
            } else {
                boxes.back() = webTargetsUnion(boxes.back(), box);
            }
        }
        return true;
    });
    if (boxes.empty()) {
        // A form control the engine draws no box for still answers a finger where it stands.
        static constexpr double kSmallestTapSide = 44;
        const litehtml::position placed = element->get_placement();
        boxes.push_back({static_cast<double>(placed.x), static_cast<double>(placed.y),
                         std::max(kSmallestTapSide, static_cast<double>(placed.width)),
                         std::max(kSmallestTapSide / 2, static_cast<double>(placed.height))});
    }
    return boxes;
}

bool webTargetsIsSubmit(const litehtml::element& element, const std::string& tag) {
    const std::string type = os::asciiLowercase(webTargetsAttribute(element, "type"));
    if (tag == "button") {
        return type.empty() || type == "submit";
    }
    return tag == "input" && (type == "submit" || type == "image");
}

// An option's value as a form sends it: its "value", else its text with the spaces collapsed.
std::string webTargetsOptionValue(const litehtml::element::ptr& option) {
    return webTargetsHasAttribute(*option, "value") ? webTargetsAttribute(*option, "value")
                                                    : webTargetsText(option);
}

// What a choice list sends, as a browser sends it: every chosen option of a list that takes several; of one
// that takes one, the last option marked chosen, else the first that is not disabled. A disabled option, or
// one in a disabled group, sends nothing.
void webTargetsAppendChoices(const litehtml::element::ptr& select, const std::string& name,
                             net::FormFields& fields) {
    struct Option {
        litehtml::element::ptr element;
        bool disabled = false;
    };
    std::vector<Option> options;
    webTargetsWalk(select, [&options, &select](const litehtml::element::ptr& element) {
        const std::string tag = webTargetsTag(*element);
        if (tag == "option") {
            bool disabled = webTargetsHasAttribute(*element, "disabled");
            const auto group = element->parent();
            if (group && group != select && webTargetsTag(*group) == "optgroup") {
                disabled = disabled || webTargetsHasAttribute(*group, "disabled");
            }
            options.push_back({element, disabled});
            return false;
        }
        return element == select || tag == "optgroup";
    });
    if (webTargetsHasAttribute(*select, "multiple")) {
        for (const auto& option : options) {
            if (!option.disabled && webTargetsHasAttribute(*option.element, "selected")) {
                fields.emplace_back(name, webTargetsOptionValue(option.element));
            }
        }
        return;
    }
    const auto chosen = std::ranges::find_if(options.rbegin(), options.rend(), [](const Option& option) {
        return webTargetsHasAttribute(*option.element, "selected");
    });
    if (chosen != options.rend()) {
        if (!chosen->disabled) {
            fields.emplace_back(name, webTargetsOptionValue(chosen->element));
        }
        return;
    }
    const auto first = std::ranges::find_if(options, [](const Option& option) { return !option.disabled; });
    if (first != options.end()) {
        fields.emplace_back(name, webTargetsOptionValue(first->element));
    }
}

// Whether `child` is the first legend of `fieldset`: what it holds stays usable when the fieldset is disabled.
bool webTargetsIsFirstLegend(const litehtml::element& fieldset, const litehtml::element::ptr& child) {
    for (int index = 0; index < static_cast<int>(fieldset.get_children_count()); ++index) {
        const auto candidate = fieldset.get_child(index);
        if (webTargetsTag(*candidate) == "legend") {
            return candidate == child;
        }
    }
    return false;
}

// Disabled as a browser takes it: by its own mark, or inside a disabled fieldset anywhere above it, save what
// lies in that fieldset's first legend.
bool webTargetsIsDisabled(const litehtml::element::ptr& element) {
    if (webTargetsHasAttribute(*element, "disabled")) {
        return true;
    }
    auto child = element;
    for (auto holder = element->parent(); holder; child = holder, holder = holder->parent()) {
        if (webTargetsTag(*holder) == "fieldset" && webTargetsHasAttribute(*holder, "disabled") &&
            !webTargetsIsFirstLegend(*holder, child)) {
            return true;
        }
    }
    return false;
}

bool webTargetsIsRadio(const litehtml::element& element) {
    return webTargetsTag(element) == "input" && os::asciiLowercase(webTargetsAttribute(element, "type")) == "radio";
}

// Of the radios of one name in a form, a page can mark several checked; a browser keeps the last of them, as
// each one checked unchecks the others of its group.
std::vector<const litehtml::element*> webTargetsCheckedRadios(const litehtml::element::ptr& form) {
    std::vector<std::pair<std::string, const litehtml::element*>> lastByName;
    webTargetsWalk(form, [&lastByName](const litehtml::element::ptr& element) {
        if (webTargetsIsRadio(*element) && webTargetsHasAttribute(*element, "checked")) {
            const std::string name = webTargetsAttribute(*element, "name");
            const auto group = std::ranges::find(lastByName, name, &decltype(lastByName)::value_type::first);
            if (group == lastByName.end()) {
                lastByName.emplace_back(name, element.get());
            } else {
                group->second = element.get();
            }
        }
        return true;
    });
    std::vector<const litehtml::element*> checked;
    checked.reserve(lastByName.size());
    for (const auto& [name, radio] : lastByName) {
        checked.push_back(radio);
    }
    return checked;
}

// A text area's lines go out as a browser sends them, each break as CR LF whichever the page wrote.
std::string webTargetsWithCrLfBreaks(const std::string& text) {
    std::string sent;
    sent.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '\r' || character == '\n') {
            sent += "\r\n";
            if (character == '\r' && index + 1 < text.size() && text[index + 1] == '\n') {
                ++index;
            }
        } else {
            sent += character;
        }
    }
    return sent;
}

// The fields a form sends, in tree order, with the submit button that was pressed.
net::FormFields webTargetsFormFields(const litehtml::element::ptr& form, const litehtml::element& pressed) {
    net::FormFields fields;
    const auto checkedRadios = webTargetsCheckedRadios(form);
    webTargetsWalk(form, [&fields, &pressed, &checkedRadios](const litehtml::element::ptr& element) {
        const std::string tag = webTargetsTag(*element);
        const std::string name = webTargetsAttribute(*element, "name");
        if (name.empty() || webTargetsIsDisabled(element)) {
            return true;
        }
        if (tag == "input") {
            const std::string type = os::asciiLowercase(webTargetsAttribute(*element, "type"));
            if (type == "submit" || type == "image" || type == "button" || type == "reset" ||
                type == "file") {
                if (element.get() == &pressed) {
                    fields.emplace_back(name, webTargetsAttribute(*element, "value"));
                }
            } else if (type == "checkbox") {
                if (webTargetsHasAttribute(*element, "checked")) {
                    fields.emplace_back(name, element->get_attr("value", "on"));
                }
            } else if (type == "radio") {
                if (std::ranges::find(checkedRadios, element.get()) != checkedRadios.end()) {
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
            fields.emplace_back(name, webTargetsWithCrLfBreaks(text));
        } else if (tag == "select") {
            webTargetsAppendChoices(element, name, fields);
        }
        return tag != "textarea" && tag != "select";
    });
    return fields;
}

// The form's fields encoded as the page's server reads them: in the page's own character set.
std::string webTargetsFormBody(const net::FormFields& fields, const std::string& charset) {
    net::FormFields sent;
    sent.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        sent.emplace_back(net::charsetFromUtf8(name, charset), net::charsetFromUtf8(value, charset));
    }
    return net::formEncode(sent);
}

URLRequest webTargetsFormRequest(const litehtml::element::ptr& form, const litehtml::element& pressed,
                                 const WebPageAddressing& page) {
    const std::string action = webTargetsAttribute(*form, "action");
    const std::string address =
        action.empty() ? page.baseURL : webPageResolvedAddress(page.baseURL, action, page.charset);
    const std::string encoded = webTargetsFormBody(webTargetsFormFields(form, pressed), page.charset);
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

std::vector<WebPageTarget> webPageTargets(const litehtml::element::ptr& root, const WebPageAddressing& page) {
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
        // Untagged are the page's words and the boxes the engine puts around table parts, which hold what the
        // page wrote.
        if (tag.empty() || !element->is_visible()) {
            return true;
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
                target.request = URLRequest{webPageResolvedAddress(page.baseURL, href, page.charset)};
            }
        } else if (!onclick.empty()) {
            target.script = onclick;
        } else if (webTargetsIsSubmit(*element, tag)) {
            // The form around the button: the innermost one that holds it.
            for (auto holder = element->parent(); holder; holder = holder->parent()) {
                const auto form = std::ranges::find(forms, holder.get(), &decltype(forms)::value_type::first);
                if (form != forms.end()) {
                    target.request = webTargetsFormRequest(form->second, *element, page);
                    target.type = WebNavigationType::FormSubmitted;
                    break;
                }
            }
        }
        if (target.request || !target.script.empty()) {
            target.boxes = webTargetsBoxes(element);
            target.text = tag == "input" ? webTargetsAttribute(*element, "value") : webTargetsText(element);
            targets.push_back(std::move(target));
        }
        return true;
    });
    return targets;
}

std::optional<double> webPagePlaceTop(const litehtml::element::ptr& root, const std::string& name) {
    std::optional<double> top;
    if (!root || name.empty()) {
        return top;
    }
    // An empty anchor lays out no box of its own: the place is where what follows it begins.
    bool named = false;
    webTargetsWalk(root, [&](const litehtml::element::ptr& element) {
        if (top) {
            return false;
        }
        named = named || webTargetsAttribute(*element, "id") == name ||
                (webTargetsTag(*element) == "a" && webTargetsAttribute(*element, "name") == name);
        if (named && element->is_visible()) {
            std::vector<Rect> boxes;
            webTargetsOwnBoxes(element, boxes);
            if (!boxes.empty()) {
                top = boxes.front().minY();
            }
        }
        return true;
    });
    return top;
}

std::optional<WebPageRefresh> webPageRefresh(const litehtml::element::ptr& root, const WebPageAddressing& page) {
    if (!root) {
        return std::nullopt;
    }
    for (const auto& meta : root->select_all("meta")) {
        if (os::asciiLowercase(webTargetsAttribute(*meta, "http-equiv")) != "refresh") {
            continue;
        }
        auto refresh = parsedWebPageRefresh(webTargetsAttribute(*meta, "content"));
        if (refresh) {
            // One that names no address loads the page itself again.
            if (!refresh->url.empty()) {
                refresh->url = webPageResolvedAddress(page.baseURL, refresh->url, page.charset);
            }
            return refresh;
        }
    }
    return std::nullopt;
}

}  // namespace ui
