#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/AccountScope.h"

namespace lumesca {

struct CSDynamicItem;
struct ChangeAnswer;

// What the server took of the changes to the class feeds, for the account logged in. It hears every answer
// of "delDynamics", "praisedynamicnew", "senddynamicmsg" and "changebackground", whichever page asked and
// whether or not that page still shows, and announces each change taken, so that the feed follows even when
// the page that asked was left first (the feed reloads as it reappears, before the answer; a feed opened
// again while a header picture was on its way asked the server before it took the picture). Deleted posts
// and comments are kept by id: the feed drops them from the rows it shows and from every page that lands
// after (a reload asked before the deletion still carries them). Main thread only.
class ClassFeedChanges {
  public:
    // Posted once the server deleted a post, or a comment; the user info's "id" names it.
    static constexpr const char* kPostDeleted = "ClassFeedPostDeleted";
    static constexpr const char* kCommentDeleted = "ClassFeedCommentDeleted";
    // Posted once the server took a post, a comment, a reply or a praise: the user info's "classId" names the
    // class whose feed changed.
    static constexpr const char* kFeedChanged = "ClassFeedChanged";
    // Posted once the server took a praise of a post, or its withdrawal, besides kFeedChanged: the user
    // info's "id" names the post, "praised" says whether it is praised now, "name" is the praiser's as the
    // server gave it. A page holding the post takes it onto its record (`takePraise`).
    static constexpr const char* kPostPraised = "ClassFeedPostPraised";
    // Posted once the server took a comment on a post, besides kFeedChanged: the user info's "postId" names
    // the post, "text" is the comment and "reply" the server's reply. A page holding the post takes it onto
    // its record (`takeComment`).
    static constexpr const char* kCommentTaken = "ClassFeedCommentTaken";
    // Posted once the server took a class's header picture: the user info's "classId" names the class.
    static constexpr const char* kHeaderPictureChanged = "ClassFeedHeaderPictureChanged";
    // The `type` of "delDynamics".
    static constexpr const char* kPostType = "1";
    static constexpr const char* kCommentType = "2";

    static ClassFeedChanges& shared();

    bool isPostDeleted(const std::string& postId) const;
    // Leaves out of `posts` what the server deleted: the posts, and the comments they carry.
    void leaveOut(std::vector<std::shared_ptr<CSDynamicItem>>& posts) const;

    // The record holds the praise state the server took, the count and the praisers following once: a
    // second answer of the same state (the same change heard by two pages sharing the record) changes
    // nothing.
    static void takePraise(CSDynamicItem& post, bool praised, const std::string& name);
    // The record holds the comment the server took, once, whoever took it onto the record first; whether it
    // changed.
    static bool takeComment(CSDynamicItem& post, const nlohmann::json& comment);

    void heardDeletion(const ChangeAnswer& answer);
    void heardPraise(const ChangeAnswer& answer);
    void heardMessage(const ChangeAnswer& answer);
    // `classArgument`: where the command's arguments name the class.
    void heardChange(const ChangeAnswer& answer, std::size_t classArgument);
    void heardHeaderPicture(const ChangeAnswer& answer);

  private:
    ClassFeedChanges() = default;

    AccountScoped<std::set<std::string>> posts_{{}};
    AccountScoped<std::set<std::string>> comments_{{}};
};

}  // namespace lumesca
