#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace os {

// The general pasteboard. It holds one thing at a time: setting text drops an image and the other way
// round, as copying does on the phone. Images are kept as their encoded bytes. Safe from any thread.
class Pasteboard {
  public:
    static Pasteboard& general();

    std::optional<std::string> string() const;
    void setString(std::string text);

    std::optional<std::string> image() const;
    void setImage(std::string encodedBytes);

    void clear();

  private:
    Pasteboard() = default;

    mutable std::mutex mutex_;  // guards both items
    std::optional<std::string> text_;
    std::optional<std::string> image_;
};

}  // namespace os
