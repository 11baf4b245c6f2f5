#include "support/LookCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"

namespace lumesca::test {
namespace {

// Text whose colour stands out from what lies behind it by less than this ratio cannot be told from it.
// The phone's placeholder grey on white stands at about 1.7; text a person is meant to read, well above.
constexpr double kFaintestReadableContrast = 1.5;
// Overlaps and overreach smaller than this, in points, are rounding, not faults a person would see.
constexpr double kLookSlack = 1.0;
// A layer this opaque over text hides it from the reader.
constexpr double kDimmingLayer = 0.25;
// A line's box holds room above and below its letters: a line may reach past its frame by this share of its
// height before its letters do.
constexpr double kLineLeading = 0.2;

ui::Rect lookRect(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4) {
        return {};
    }
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

bool lookContains(const ui::Rect& outer, const ui::Rect& inner) {
    return inner.x() >= outer.x() && inner.y() >= outer.y() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// Frames that reach a few points into each other are not what a person sees: a control's frame is
// usually larger than what it draws.
constexpr double kFrameReach = 4.0;

bool lookOverlaps(const ui::Rect& overlap) {
    return overlap.width() > kFrameReach && overlap.height() > kFrameReach;
}

bool lookHasArea(const ui::Rect& rect) {
    return rect.width() > kLookSlack && rect.height() > kLookSlack;
}

std::string lookRectText(const ui::Rect& rect) {
    return fmt::format("({:g}, {:g}, {:g}, {:g})", rect.x(), rect.y(), rect.width(), rect.height());
}

// One view of the record, as the check needs it.
struct LookView {
    std::string className;
    int parent = -1;
    ui::Rect frame;
    ui::Rect clip;
    std::optional<ui::Color> background;
    bool drawnControl = false;
    // Only what a person acts on by touch carries a spoken name in the record, with what the touch does.
    std::optional<std::string> spokenName;
    std::string does;
    bool control = false;
    std::string screen;
    std::string text;
    std::optional<ui::Color> textColour;
    ui::Rect textFrame;
    int textLines = 1;

    ui::Rect visible() const { return clip.intersection(frame); }
    ui::Rect shownText() const { return clip.intersection(textFrame); }
};

std::vector<LookView> lookViews(const nlohmann::json& record) {
    std::vector<LookView> views;
    for (const auto& entry : record.value("views", nlohmann::json::array())) {
        LookView view;
        view.className = entry.value("class", "");
        view.parent = entry.value("parent", -1);
        view.frame = lookRect(entry.value("frame", nlohmann::json()));
        view.clip = lookRect(entry.value("clip", nlohmann::json()));
        view.background = ui::Color::fromHex(entry.value("background", ""));
        view.control = entry.value("control", false);
        view.drawnControl = view.control && entry.value("drawn", false);
        if (entry.contains("name")) {
            view.spokenName = entry.value("name", "");
            view.does = entry.value("does", "");
        }
        view.text = entry.value("text", "");
        view.textColour = ui::Color::fromHex(entry.value("textColor", ""));
        view.textFrame = lookRect(entry.value("textFrame", nlohmann::json()));
        view.textLines = std::max(1, entry.value("textLines", 1));
        views.push_back(std::move(view));
    }
    // A view belongs to the nearest screen around it.
    for (std::size_t index = 0; index < views.size(); ++index) {
        const auto& entry = record["views"][index];
        if (entry.contains("screen")) {
            views[index].screen = entry["screen"].get<std::string>();
        } else if (views[index].parent >= 0 && static_cast<std::size_t>(views[index].parent) < index) {
            views[index].screen = views[static_cast<std::size_t>(views[index].parent)].screen;
        }
    }
    return views;
}

bool lookIsAncestor(const std::vector<LookView>& views, int ancestor, int view) {
    for (int at = views[static_cast<std::size_t>(view)].parent; at >= 0 && at < view;
         at = views[static_cast<std::size_t>(at)].parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

bool lookRelated(const std::vector<LookView>& views, int a, int b) {
    return a == b || lookIsAncestor(views, a, b) || lookIsAncestor(views, b, a);
}

// Whether a view drawn after `index`, and not inside it, hides all of `area`: an opaque one, or a dimming
// layer (an alert's, a menu's) dark enough that what lies below is not what a person reads.
bool lookCovered(const std::vector<LookView>& views, int index, const ui::Rect& area) {
    for (int later = index + 1; later < static_cast<int>(views.size()); ++later) {
        const auto& cover = views[static_cast<std::size_t>(later)];
        if (cover.background && cover.background->alphaComponent() >= kDimmingLayer &&
            !lookIsAncestor(views, index, later) && lookContains(cover.visible(), area)) {
            return true;
        }
    }
    return false;
}

bool lookTextCovered(const std::vector<LookView>& views, int index) {
    return lookCovered(views, index, views[static_cast<std::size_t>(index)].shownText());
}

std::string lookElement(const LookView& view) {
    std::string element = view.className;
    if (!view.text.empty()) {
        element += fmt::format(" \"{}\"", view.text.size() > 60 ? view.text.substr(0, 60) + "…" : view.text);
    }
    element += " at " + lookRectText(view.frame);
    if (!view.screen.empty()) {
        element += " on " + view.screen;
    }
    return element;
}

double lookLuminance(double red, double green, double blue) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double lookContrast(const ui::Color& a, const ui::Color& b) {
    const double first = lookLuminance(a.redComponent(), a.greenComponent(), a.blueComponent());
    const double second = lookLuminance(b.redComponent(), b.greenComponent(), b.blueComponent());
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour most of `area` (points) shows in the picture: the ground the text lies on, since letters'
// strokes cover less of their lines than the ground between them. Text on a ground of its own colour gives
// its own colour.
ui::Color lookGround(const img::Bitmap& picture, double scale, const ui::Rect& area) {
    const int left = std::max(0, static_cast<int>(std::floor(area.x() * scale)));
    const int top = std::max(0, static_cast<int>(std::floor(area.y() * scale)));
    const int right = std::min(picture.width(), static_cast<int>(std::ceil(area.maxX() * scale)));
    const int bottom = std::min(picture.height(), static_cast<int>(std::ceil(area.maxY() * scale)));
    std::map<std::uint32_t, int> counts;
    const auto pixels = picture.pixels();
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const auto* pixel =
                &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) +
                         static_cast<std::size_t>(x)) *
                        4];
            ++counts[(static_cast<std::uint32_t>(pixel[0]) << 16) |
                     (static_cast<std::uint32_t>(pixel[1]) << 8) | pixel[2]];
        }
    }
    if (counts.empty()) {
        return ui::Color::white(1.0);
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {((most->first >> 16) & 0xFF) / 255.0, ((most->first >> 8) & 0xFF) / 255.0,
            (most->first & 0xFF) / 255.0};
}

// The text's colour as it shows over `ground`, its own transparency blended in.
ui::Color lookOver(const ui::Color& text, const ui::Color& ground) {
    const double alpha = text.alphaComponent();
    const auto mix = [alpha](double top, double below) { return top * alpha + below * (1 - alpha); };
    return ui::Color(mix(text.redComponent(), ground.redComponent()),
                     mix(text.greenComponent(), ground.greenComponent()),
                     mix(text.blueComponent(), ground.blueComponent()));
}

bool lookBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::vector<LookFinding> checkLook(const nlohmann::json& record, const img::Bitmap& picture) {
    std::vector<LookFinding> findings;
    const auto views = lookViews(record);
    const double scale = views.empty() || views.front().frame.width() <= 0
                             ? 1.0
                             : picture.width() / views.front().frame.width();
    const auto add = [&findings, &views](LookFinding::Kind kind, int index, std::string problem) {
        findings.push_back({kind, lookElement(views[static_cast<std::size_t>(index)]), std::move(problem)});
    };

    std::map<std::string, const LookView*> reachedNames;
    for (std::size_t index = 0; index < views.size(); ++index) {
        const auto at = static_cast<int>(index);
        if (lookCovered(views, at, views[index].visible())) {
            continue;
        }
        for (const auto& image : record["views"][index].value("images", nlohmann::json::array())) {
            if (!image.value("drawn", true)) {
                add(LookFinding::Kind::PictureWithoutArtwork, at,
                    fmt::format("the picture \"{}\" has no artwork", image.value("name", "")));
            }
        }
        const auto& view = views[index];
        if (!view.spokenName || !lookHasArea(view.visible())) {
            continue;
        }
        if (lookBlank(*view.spokenName)) {
            add(LookFinding::Kind::UnnamedControl, at,
                "a screen reader has no name for it: it has neither a title nor an accessibility label");
            continue;
        }
        // A person hears the name and cannot tell which of two controls it is.
        if (const auto earlier = reachedNames.find(*view.spokenName);
            earlier != reachedNames.end() && earlier->second->does != view.does) {
            add(LookFinding::Kind::DoubledName, at,
                fmt::format("a screen reader names it \"{}\" as it does {}, which does something else",
                            *view.spokenName, lookElement(*earlier->second)));
        } else {
            reachedNames.emplace(*view.spokenName, &view);
        }
    }

    for (int index = 0; index < static_cast<int>(views.size()); ++index) {
        const auto& view = views[static_cast<std::size_t>(index)];
        if (lookBlank(view.text) || !lookHasArea(view.shownText()) || lookTextCovered(views, index)) {
            continue;
        }
        const ui::Rect shown = view.shownText();
        const ui::Rect inside = shown.intersection(view.frame);
        const double lineSlack =
            std::max(kLookSlack, kLineLeading * view.textFrame.height() / view.textLines);
        if (shown.width() - inside.width() > kLookSlack || shown.height() - inside.height() > lineSlack) {
            add(LookFinding::Kind::TextOutsideFrame, index,
                fmt::format("its text is drawn at {}, past its frame", lookRectText(view.textFrame)));
        }
        for (int other = 0; other < static_cast<int>(views.size()); ++other) {
            const auto& below = views[static_cast<std::size_t>(other)];
            if (lookRelated(views, index, other)) {
                continue;
            }
            const ui::Rect overControl = shown.intersection(below.visible());
            // A control holding the whole text is its ground (a row's button) or a layer over it (a
            // tap-to-close shade); text that straddles a control's edge is what a person sees as a fault.
            if (below.drawnControl && lookOverlaps(overControl) && !lookContains(below.visible(), shown) &&
                !lookCovered(views, other, overControl)) {
                add(LookFinding::Kind::TextOverControl, index,
                    fmt::format("its text lies over the control {}", lookElement(below)));
            } else if (other > index && !lookBlank(below.text) && !lookTextCovered(views, other) &&
                       lookHasArea(shown.intersection(below.shownText()))) {
                add(LookFinding::Kind::TextOverText, index,
                    fmt::format("its text lies over the text of {}", lookElement(below)));
            }
        }
        if (view.textColour && view.textColour->alphaComponent() > 0) {
            const auto ground = lookGround(picture, scale, inside);
            const double contrast = lookContrast(lookOver(*view.textColour, ground), ground);
            if (contrast < kFaintestReadableContrast) {
                add(LookFinding::Kind::FaintText, index,
                    fmt::format("its text in {} can hardly be told from the {} behind it (contrast {:.2f})",
                                view.textColour->hexText(), ground.hexText(), contrast));
            }
        }
    }
    return findings;
}

bool textReadsOn(const ui::Color& text, const ui::Color& ground) {
    return lookContrast(lookOver(text, ground), ground) >= kFaintestReadableContrast;
}

bool labelReadsInWindow(const ui::Label& label, ui::View& window) {
    const auto picture = ui::render(window);
    const auto ground = lookGround(picture, 1.0, label.convertRect(label.bounds(), &window));
    return textReadsOn(label.textColor(), ground);
}

std::vector<LookFinding> checkLookOfPicture(const std::filesystem::path& picture) {
    auto recordPath = picture;
    recordPath.replace_extension(".json");
    const auto bytes = os::readFile(picture);
    const auto recordText = os::readFile(recordPath);
    const auto decoded =
        bytes ? img::decodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()})
              : std::nullopt;
    const auto record = recordText ? nlohmann::json::parse(*recordText, nullptr, false) : nlohmann::json();
    if (!decoded || record.is_discarded() || !record.is_object()) {
        return {{LookFinding::Kind::Unreadable, picture.filename().string(),
                 "the picture or its view-tree record cannot be read"}};
    }
    return checkLook(record, *decoded);
}

}  // namespace lumesca::test
