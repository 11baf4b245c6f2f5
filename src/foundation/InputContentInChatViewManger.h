#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/ADTInsertEmojiCellNode.h"
#include "foundation/EmojiTable.h"
#include "platform/ui/TextRange.h"

namespace lumesca {

// The one shared object behind every editor that accepts emoji. An editor shows each picked emoji as one
// placeholder character; the manager remembers which code belongs to each placeholder, counts the codes'
// lengths against the editor's limit, forgets emoji whose placeholder is deleted, and builds the text that
// is sent, codes in place of placeholders. It also holds the emoji tables that start-up loads.
//
// Positions and lengths are UTF-16 units. Nodes are kept in the order of their positions. One editor at a
// time owns the node state; it clears it after sending. Main thread only.
class InputContentInChatViewManger {
  public:
    using NodePtr = std::shared_ptr<ADTInsertEmojiCellNode>;

    static constexpr std::int64_t kDefaultMaxLength = 500;

    // Created on first use, safely against concurrent first calls; lives for the whole run.
    static InputContentInChatViewManger& sharedInstance();

    InputContentInChatViewManger(const InputContentInChatViewManger&) = delete;
    InputContentInChatViewManger& operator=(const InputContentInChatViewManger&) = delete;

    // Stores the editor's whole text, cut to its first `maxLength` units on whole characters when longer.
    // Nothing changes for an absent text.
    void setCurrentWordContent_maxLength(std::optional<std::string_view> text, std::int64_t maxLength);
    void setCurrentWordContent(std::optional<std::string_view> text);
    // Forgets the text and every node.
    void clearInputConten();

    // Records an emoji; a null node is ignored.
    void insertEmojiNode(NodePtr node);
    // The editor is about to remove `range`: drops the nodes whose placeholder lies in it.
    void deleteEmojisWith(ui::TextRange range);
    // Right after deleteEmojisWith: placeholders behind the removed text move back by its length.
    void refreshInsertIndexOfEmodeWith(ui::TextRange range);
    // The editor inserted `range.length` units at `range.location` (typed text, or the placeholder of an
    // emoji picked in the middle of the text, before its node is inserted): placeholders at or behind that
    // position move forward, so emoji can be recorded at the cursor and not only at the end.
    void moveInsertIndexOfEmodeForwardWith(ui::TextRange range);

    // The stored text with each placeholder replaced by its code; a node at or past the end of the text
    // has its code appended.
    std::string getFinalSendString() const;

    // What editors count against their limit: one placeholder plus the whole code per emoji.
    std::int64_t length() const { return lengthOfWordChar() + lengthOfEmoji(); }
    std::int64_t lengthOfEmoji() const { return length_; }
    std::int64_t countOfEmoji() const { return static_cast<std::int64_t>(arrEmoji_.size()); }
    std::int64_t lengthOfWordChar() const;

    const std::vector<NodePtr>& m_arrEmoji() const { return arrEmoji_; }
    const std::optional<std::string>& m_strInputContent() const { return strInputContent_; }

    // The topic emoji table ("EmotionImage") and the web emoji table ("webEmoji"); null while absent,
    // which behaves as an empty table. Setting keeps a copy of the text values of the dictionary.
    std::shared_ptr<const EmojiTable> Global_TopicEmoji() const { return topicEmoji_; }
    void setGlobal_TopicEmoji(const std::optional<nlohmann::ordered_json>& dictionary);
    std::shared_ptr<const EmojiTable> Global_WebEmoji() const { return webEmoji_; }
    void setGlobal_WebEmoji(const std::optional<nlohmann::ordered_json>& dictionary);

  private:
    InputContentInChatViewManger() = default;

    std::vector<NodePtr> arrEmoji_;
    std::optional<std::string> strInputContent_;
    std::int64_t length_ = 0;
    std::shared_ptr<const EmojiTable> topicEmoji_;
    std::shared_ptr<const EmojiTable> webEmoji_;
};

}  // namespace lumesca
