/*
 * Walks a view tree depth first and writes a flat JSON array, each entry holding its parent's
 * index, its frame and clip in the root's coordinates and, where they apply, its text, pictures,
 * screen and spoken name. Clip and opacity are handed down the recursion, so a view is judged by
 * what its ancestors leave of it. An entry is pushed before those of its subviews, which can then
 * refer to it by index.
 */
#include "ViewTreeRecord.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace lumesca::app {
namespace {

// Views fainter than this are not drawn (as the renderer decides).
constexpr double kViewTreeFaintest = 0.01;

nlohmann::json viewTreeRect(const ui::Rect& rect) {
    return nlohmann::json::array({rect.x(), rect.y(), rect.width(), rect.height()});
}

// Where a label's lines are drawn in its own points: the block centred vertically, each line placed by the
// alignment, as the text drawing places them.
ui::Rect viewTreeLabelText(const ui::Label& label) {
    const auto layout = label.textLayout();
    const ui::Rect bounds = label.bounds();
    const double top = bounds.y() + (bounds.height() - layout.size.height) / 2;
    // The edges start crossed over and the lines pull them apart. In bounds 100 wide from 0,
    // centred lines of 40 and 60 start at 30 and 20, which gives left 20, right 80 and a width of
    // 60. With no lines the difference is negative and the width becomes 0.
    double left = bounds.x() + bounds.width();
    double right = bounds.x();
    for (const auto& line : layout.lines) {
        double x = bounds.x();
        if (label.textAlignment() == ui::TextAlignment::Center) {
            x += (bounds.width() - line.width) / 2;
        } else if (label.textAlignment() == ui::TextAlignment::Right) {
            x += bounds.width() - line.width;
        }
        left = std::min(left, x);
        right = std::max(right, x + line.width);
    }
    return {left, top, std::max(0.0, right - left), layout.size.height};
}

ui::Color viewTreeLabelColour(const ui::Label& label) {
    const auto& attributed = label.attributedText();
    // The first character's colour stands for the whole label, so it is asked for only when there
    // is text.
    if (attributed && !label.text().empty()) {
        return attributed->attributesAt(0).foregroundColor.value_or(label.currentTextColor());
    }
    return label.currentTextColor();
}

void viewTreeAddImage(nlohmann::json& entry, const ui::ImagePtr& image) {
    // The key is made by the first push, so an entry without a named picture has no "images" at
    // all.
    if (image && !image->name().empty()) {
        entry["images"].push_back({{"name", image->name()}, {"drawn", image->hasBitmap()}});
    }
}

void viewTreeAddText(nlohmann::json& entry, const ui::View& view, const ui::View& root) {
    const auto addText = [&](const std::string& text, const ui::Rect& area, const ui::Color& colour,
                             std::size_t lines = 1) {
        // The four keys are written together or not at all, so a reader that finds "text" can
        // count on the rest.
        if (!text.empty()) {
            entry["text"] = text;
            entry["textLines"] = lines;
            entry["textColor"] = colour.hexText();
            entry["textFrame"] = viewTreeRect(view.convertRect(area, &root));
        }
    };
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        addText(label->text(), viewTreeLabelText(*label), viewTreeLabelColour(*label),
                std::max<std::size_t>(1, label->textLayout().lines.size()));
    } else if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        // A placeholder shows in the phone's own grey; only what the user typed takes the field's colour.
        addText(field->text(), view.bounds(), field->textColor());
    } else if (const auto* textView = dynamic_cast<const ui::TextView*>(&view)) {
        addText(textView->text(), view.bounds(), textView->textColor());
    }
}

// What a person's touch does on a view that acts on it, as far as its code tells: controls and pictures
// doing different things give different answers. What is typed in a field is that field's own.
std::string viewTreeWhatItDoes(const ui::View& view, std::size_t index) {
    if (dynamic_cast<const ui::TextInput*>(&view) != nullptr) {
        // The index keeps two fields in one record from giving the same answer, whereas controls
        // with the same action kinds do give the same one.
        return "input " + std::to_string(index);
    }
    std::vector<std::string> kinds;
    if (const auto* control = dynamic_cast<const ui::Control*>(&view)) {
        kinds = control->actionKinds(ui::ControlEvent::AllEvents);
    } else {
        for (const auto& recognizer : view.gestureRecognizers()) {
            const auto own = recognizer->actionKinds();
            kinds.insert(kinds.end(), own.begin(), own.end());
        }
    }
    std::string does;
    for (const auto& kind : ui::sortedActionKinds(std::move(kinds))) {
        does += does.empty() ? kind : " " + kind;
    }
    return does;
}

void viewTreeAdd(const ui::View& view, const ui::View& root, int parent, const ui::Rect& clip, double alpha,
                 nlohmann::json& views) {
    // Opacity multiplies down the tree: 0.1 inside 0.05 gives 0.005, which is below 0.01, so that
    // view is left out with everything beneath it.
    const double shown = alpha * view.alpha();
    if (view.isHidden() || shown < kViewTreeFaintest) {
        return;
    }
    const ui::Rect frame = view.convertRect(view.bounds(), &root);
    const ui::Rect visible = clip.intersection(frame);
    // A view outside the clip that does not clip its own subviews is still recorded, because they
    // need its index as their parent.
    if (visible.width() <= 0 || visible.height() <= 0) {
        // Clipped away; what lies inside may still reach out when this view does not clip.
        if (view.clipsToBounds()) {
            return;
        }
    }
    nlohmann::json entry{{"class", view.className()},
                         {"parent", parent},
                         {"frame", viewTreeRect(frame)},
                         {"clip", viewTreeRect(clip)}};
    if (const auto& background = view.backgroundColor(); background && background->alphaComponent() > 0) {
        entry["background"] = background->withAlpha(background->alphaComponent() * shown).hexText();
    }
    if (const auto owner = view.viewController()) {
        entry["screen"] = owner->className();
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        viewTreeAddImage(entry, button->currentBackgroundImage());
        // A button counts as drawn only through something of its own that shows; a picture without
        // a bitmap does not count. The background is looked up in the entry, so this must come
        // after that key is set.
        const bool drawn =
            (button->currentBackgroundImage() && button->currentBackgroundImage()->hasBitmap()) ||
            (button->currentImage() && button->currentImage()->hasBitmap()) ||
            !button->currentTitle().empty() || entry.contains("background") || view.borderWidth() > 0;
        entry["control"] = true;
        entry["drawn"] = drawn;
    } else if (dynamic_cast<const ui::Control*>(&view) != nullptr) {
        entry["control"] = true;
        entry["drawn"] = true;
    }
    if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view)) {
        viewTreeAddImage(entry, imageView->currentImage());
    }
    if (ui::isAccessibilityElement(view)) {
        entry["name"] = ui::spokenName(view);
        // The view is not pushed yet, so the size of `views` is the index it is about to get.
        entry["does"] = viewTreeWhatItDoes(view, views.size());
    }
    viewTreeAddText(entry, view, root);
    const int index = static_cast<int>(views.size());
    views.push_back(std::move(entry));
    // A clipping view narrows its children's clip to its own visible part: with a clip from 0 to
    // 100 across and a frame from 80 to 130, they get 80 to 100. Any other view passes on the clip
    // it was given.
    const ui::Rect inside = view.clipsToBounds() ? visible : clip;
    for (const auto& child : view.subviews()) {
        viewTreeAdd(*child, root, index, inside, shown, views);
    }
}

}  // namespace

nlohmann::json viewTreeRecord(const ui::View& root) {
    auto views = nlohmann::json::array();
    // The root has parent -1 and its bounds are the first clip; a hidden or too faint root gives
    // an empty array.
    viewTreeAdd(root, root, -1, root.bounds(), 1.0, views);
    return {{"views", std::move(views)}};
}

}  // namespace lumesca::app
