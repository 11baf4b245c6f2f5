#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circles/MyPostModel.h"

namespace lumesca {

// One page of the user's own posts ("getMyCards", MyPostModel) or replies ("getMyReplyCards",
// MyReplyModel), ten a page: `answered` gets the records of an accepted reply, or nothing for a refused
// one; `failed` hears a transport failure.
template <class Model>
struct MyCardsPagesTypes {
    using Records = std::vector<std::shared_ptr<Model>>;
    using Answered = std::function<void(const std::optional<Records>& records)>;
};

template <class Model>
struct MyCardsPages;

template <>
struct MyCardsPages<MyPostModel> : MyCardsPagesTypes<MyPostModel> {
    static void request(const std::string& search, const std::string& page, Answered answered,
                        std::function<void()> failed);
};

template <>
struct MyCardsPages<MyReplyModel> : MyCardsPagesTypes<MyReplyModel> {
    static void request(const std::string& search, const std::string& page, Answered answered,
                        std::function<void()> failed);
};

}  // namespace lumesca
