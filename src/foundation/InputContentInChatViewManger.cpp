/*
 * Tracks the text of a message and the emoji standing in it as placeholders, and joins the two
 * into the text to send. The text and the nodes are set separately, so each edit must be reported
 * in order: for a removal, first drop the nodes inside the range, then move the later ones back;
 * for an insertion, move the later ones forward, then record the new node. The running total of
 * code lengths changes with the node list, so nodes must enter and leave through these methods.
 */
#include "foundation/InputContentInChatViewManger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

std::int64_t emojiCodeUnits(std::string_view text) {
    return static_cast<std::int64_t>(Utf16::length(text));
}

// An absent dictionary gives a null pointer, not an empty table. Setting a table replaces the
// pointer, so whoever still holds the previous table can go on reading it.
std::shared_ptr<const EmojiTable> emojiTableOf(const std::optional<nlohmann::ordered_json>& dictionary) {
    if (!dictionary) {
        return nullptr;
    }
    return std::make_shared<const EmojiTable>(EmojiTable::fromDictionary(*dictionary));
}

}  // namespace

InputContentInChatViewManger& InputContentInChatViewManger::sharedInstance() {
    static InputContentInChatViewManger instance;
    return instance;
}

void InputContentInChatViewManger::setCurrentWordContent_maxLength(std::optional<std::string_view> text,
                                                                   std::int64_t maxLength) {
    if (!text) {
        return;
    }
    // Cut at the limit itself, on whole characters: a text exactly at the limit and an emoji that ends
    // there both stay whole.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(maxLength, 0));
    // Built apart from the member, so `text` stays readable for the log line even if it views the
    // stored text. A negative limit counts as 0 and stores an empty text, not an absent one.
    std::string stored = Utf16::prefix(*text, limit);
    LOG_DEBUG("inputstring=={}", *text);
    LOG_DEBUG("newstring={}", stored);
    strInputContent_ = std::move(stored);
}

void InputContentInChatViewManger::setCurrentWordContent(std::optional<std::string_view> text) {
    setCurrentWordContent_maxLength(text, kDefaultMaxLength);
}

void InputContentInChatViewManger::clearInputConten() {
    // The text becomes absent again, not merely empty. The two emoji tables are left alone, as
    // they do not belong to one message.
    strInputContent_.reset();
    arrEmoji_.clear();
    length_ = 0;
}

void InputContentInChatViewManger::insertEmojiNode(NodePtr node) {
    if (!node) {
        return;
    }
    // Must come before the insertion below, which moves `node` away.
    length_ += emojiCodeUnits(node->m_tranEmo);
    // After any node at the same position, so that nodes recorded at the end keep their insertion order.
    const auto place = std::upper_bound(
        arrEmoji_.begin(), arrEmoji_.end(), node->m_insertIndex,
        [](std::int64_t index, const NodePtr& existing) { return index < existing->m_insertIndex; });
    arrEmoji_.insert(place, std::move(node));
}

void InputContentInChatViewManger::deleteEmojisWith(ui::TextRange range) {
    const auto first = static_cast<std::int64_t>(range.location);
    // The end is exclusive: location 2 with length 3 drops nodes at 2, 3 and 4 but keeps one at 5.
    const auto end = first + static_cast<std::int64_t>(range.length);
    for (const auto& node : arrEmoji_) {
        if (node->m_insertIndex >= first && node->m_insertIndex < end) {
            // Nodes are shared, so other holders can see from the mark that theirs was dropped.
            // Removing them in the same call keeps their length from being subtracted twice.
            node->m_isDeleted = true;
            length_ -= emojiCodeUnits(node->m_tranEmo);
        }
    }
    std::erase_if(arrEmoji_, [](const NodePtr& node) { return node->m_isDeleted; });
}

void InputContentInChatViewManger::refreshInsertIndexOfEmodeWith(ui::TextRange range) {
    const auto location = static_cast<std::int64_t>(range.location);
    const auto length = static_cast<std::int64_t>(range.length);
    for (const auto& node : arrEmoji_) {
        // Removing 3 units at 2 moves a node from 7 to 4. Run before the deletion, this would move
        // a node at 3 to 0, out of the range, and it would no longer be dropped.
        if (node->m_insertIndex > location) {
            node->m_insertIndex -= length;
        }
    }
}

void InputContentInChatViewManger::moveInsertIndexOfEmodeForwardWith(ui::TextRange range) {
    const auto location = static_cast<std::int64_t>(range.location);
    const auto length = static_cast<std::int64_t>(range.length);
    for (const auto& node : arrEmoji_) {
        // Includes the position itself: one unit inserted at 4 pushes the node at 4 to 5 and
        // leaves 4 free for the new placeholder.
        if (node->m_insertIndex >= location) {
            node->m_insertIndex += length;
        }
    }
}

std::string InputContentInChatViewManger::getFinalSendString() const {
    const std::string text = strInputContent_.value_or(std::string());
    if (arrEmoji_.empty()) {
        return text;
    }
    std::u16string result = Utf16::fromUtf8(text);
    // Node positions refer to the stored text, so `shift` adds up how much earlier replacements
    // lengthened the result. With placeholders at 1 and 3 and a first code of three units, the
    // shift becomes 2 and the second is found at 5. This works only because the nodes are sorted.
    std::int64_t shift = 0;
    for (const auto& node : arrEmoji_) {
        const std::u16string code = Utf16::fromUtf8(node->m_tranEmo);
        const std::int64_t position = std::max<std::int64_t>(node->m_insertIndex + shift, 0);
        // The placeholder is one unit; should a node point into a surrogate pair, the whole character
        // goes, so that no half of a pair is left behind.
        std::size_t placeholderUnits = 1;
        if (position < static_cast<std::int64_t>(result.size())) {
            const auto start = Utf16::characterStart(result, static_cast<std::size_t>(position));
            if (start + 1 < result.size() && Utf16::isLeadSurrogate(result[start]) &&
                Utf16::isTrailSurrogate(result[start + 1])) {
                placeholderUnits = 2;
            }
            result.replace(start, placeholderUnits, code);
        } else {
            result += code;
        }
        LOG_DEBUG("str.length = {},node.m_insertIndex = {} , addNextNodeInsertLength = {} ", result.size(),
                  node->m_insertIndex, shift);
        shift += static_cast<std::int64_t>(code.size()) - static_cast<std::int64_t>(placeholderUnits);
    }
    return Utf16::toUtf8(result);
}

std::int64_t InputContentInChatViewManger::lengthOfWordChar() const {
    return strInputContent_ ? emojiCodeUnits(*strInputContent_) : 0;
}

void InputContentInChatViewManger::setGlobal_TopicEmoji(
    const std::optional<nlohmann::ordered_json>& dictionary) {
    topicEmoji_ = emojiTableOf(dictionary);
}

void InputContentInChatViewManger::setGlobal_WebEmoji(
    const std::optional<nlohmann::ordered_json>& dictionary) {
    webEmoji_ = emojiTableOf(dictionary);
}

}  // namespace lumesca
