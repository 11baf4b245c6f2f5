#pragma once

#include <memory>
#include <string>

namespace lumesca {

struct CSDynamicItem;

// What the class feed hands to the post composers and the post page it makes by class name
// ("AddTextTopicViewController", "AddPictureTopicViewController", "AddVoiceViewController",
// "TopicDetailViewController"). Each screen takes the calls that concern it.
class ClassSpacePostScreenEntry {
  public:
    virtual ~ClassSpacePostScreenEntry() = default;

    // The text and voice composers: the class, and whether the post also goes to the notices.
    virtual void initWithClassId_bSycNotice(const std::string& /*classId*/, bool /*syncNotice*/) {}
    virtual void initWithClassId_bSyncNotice(const std::string& /*classId*/, bool /*syncNotice*/) {}
    // The photo composer: the class, then its album and notice flags.
    virtual void initWithClassId(const std::string& /*classId*/) {}
    virtual void setBSynAlbum(bool /*syncAlbum*/) {}
    virtual void setBSynNotice(bool /*syncNotice*/) {}
    // The post page, given the feed's own record so that its changes show when the feed comes back.
    virtual void initWithDynamic_withClassId(std::shared_ptr<CSDynamicItem> /*post*/,
                                             const std::string& /*classId*/) {}
};

}  // namespace lumesca
