#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

// What the app hands to QQ. Byte payloads (files, encoded pictures) are strings.

// A link with a title, a description and a preview picture, given by its address or as its bytes.
struct QQNewsObject {
    std::string url;
    std::string title;
    std::string description;
    std::string previewImageURL;
    std::string previewImageData;
    bool operator==(const QQNewsObject&) const = default;
};

struct QQTextObject {
    std::string text;
    bool operator==(const QQTextObject&) const = default;
};

// A picture with a preview.
struct QQImageObject {
    std::string data;
    std::string previewImageData;
    std::string title;
    std::string description;
    bool operator==(const QQImageObject&) const = default;
};

// Where a file object goes beyond a chat: kQQSendToComputer sends it to the person's own computer.
inline constexpr std::uint64_t kQQSendToComputer = 16;

// A file, with a preview picture; `cflag` chooses special destinations.
struct QQFileObject {
    std::string data;
    std::string previewImageData;
    std::string title;
    std::string description;
    std::string fileName;
    std::uint64_t cflag = 0;
    bool operator==(const QQFileObject&) const = default;
};

using QQApiObject = std::variant<QQNewsObject, QQTextObject, QQImageObject, QQFileObject>;

// One message to send.
struct QQSendRequest {
    QQApiObject content;
    bool operator==(const QQSendRequest&) const = default;
};

// QQ's answer to a send, at once.
enum QQSendResult : int {
    kQQSent = 0,
    kQQNotInstalled = 1,
    kQQApiNotSupported = 2,
    kQQMessageTypeInvalid = 3,
    kQQMessageContentNull = 4,
    kQQMessageContentInvalid = 5,
    kQQAppNotRegistered = 6,
    kQQSendFailed = -1,
};

// The two destinations of a send.
enum class QQTarget { QQ, QZone };

}  // namespace sdk
