#pragma once

#include <string>

namespace ui {

// A font: the system face in regular, bold or italic, or a named face, at a size in points.
class Font {
  public:
    enum class Weight { Regular, Bold };

    Font() = default;

    static Font system(double size) { return Font("System", size, Weight::Regular, false); }
    static Font boldSystem(double size) { return Font("System-Bold", size, Weight::Bold, false); }
    static Font italicSystem(double size) { return Font("System-Italic", size, Weight::Regular, true); }
    // A named face; names holding "Bold" or "Italic"/"Oblique" take that style for measuring.
    static Font named(const std::string& name, double size);

    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    Weight weight() const { return weight_; }
    bool isBold() const { return weight_ == Weight::Bold; }
    bool isItalic() const { return italic_; }
    Font withSize(double size) const { return Font(name_, size, weight_, italic_); }

    // Height of one line of text in this font (see TextMetrics).
    double lineHeight() const;

    bool operator==(const Font&) const = default;

  private:
    Font(std::string name, double size, Weight weight, bool italic)
        : name_(std::move(name)), size_(size), weight_(weight), italic_(italic) {}

    std::string name_ = "System";
    double size_ = 17;
    Weight weight_ = Weight::Regular;
    bool italic_ = false;
};

}  // namespace ui
