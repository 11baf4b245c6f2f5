#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/sqliteADO.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

class ContactInviteScene : public ChangeScene {
  public:
    explicit ContactInviteScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { inviteFromDetailAndGoBack(); }
    bool showsChange() override { return storedParentLoginType() == "1"; }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // Class 3 of the teacher, with parent 2001 whom the server lists as invited ("login_type" 1) once it
    // took the invitation, else as not using the client (0).
    json teacherClass() const {
        const auto member = [](const std::string& userId, const std::string& name, const std::string& type,
                               const std::string& loginType) {
            return json{{"userid", userId},
                        {"remoteid", "r" + userId},
                        {"name", name},
                        {"mid", ""},
                        {"type", type},
                        {"role", type},
                        {"dn", "13900000000"},
                        {"short_dn", 0},
                        {"login_type", loginType},
                        {"isopen_phone", 0}};
        };
        const json members = json::array({member(kUserId, "李老师", "2", "2"),
                                          member("2001", "王家长", "1", stage_.serverTookIt() ? "1" : "0")});
        return json{{"result", 1},
                    {"has_shortdn", 0},
                    {"list", json::array({{{"classid", 3},
                                           {"id", "3"},
                                           {"name", "三班"},
                                           {"school_name", "一小"},
                                           {"role", "1"},
                                           {"type", "1"},
                                           {"newclassid", "n3"},
                                           {"studentnum", "30"},
                                           {"is_shortdn", 0},
                                           {"memberlist", members}}})}};
    }

    // The teacher's contacts tab shows class 3; she opens parent 2001's detail, invites him, and goes back to
    // the tab before the answer came. The tab refreshes the contact tables as it reappears, before the
    // answer.
    void inviteFromDetailAndGoBack() {
        ChangeAnswerFixture::logInAs("1");
        ASSERT_TRUE(ClassContactStore::storeGroupList(teacherClass()));
        stage_.answer("grouplistnew", [this](const ServerCall&) { return teacherClass(); });
        const auto tab = ui::make<ContactViewController>();
        stage_.push(tab);
        ASSERT_TRUE(stage_.waitForCalls("grouplistnew", 1));
        ASSERT_TRUE(stage_.waitForEveryReply());

        auto parent = std::make_shared<ADTIMContacter>();
        parent->m_strId = "1034_2001";
        parent->m_strName = "王家长";
        parent->m_strType = "1";
        parent->m_strLoginType = "0";
        parent->m_strDn = "13900000000";
        {
            const auto detail = ui::make<ContactDetailViewController>();
            detail->setContacter(parent);
            detail->setContacterArray({parent});
            stage_.push(detail);
            ASSERT_TRUE(stage_.driver->tapText("邀请使用客户端"));
            ASSERT_TRUE(stage_.driver->tapText("确定"));
            ASSERT_TRUE(stage_.waitForCalls("inviteMsg", 1));
        }
        const std::size_t before = stage_.callsOf("grouplistnew");
        stage_.goBack();
        ASSERT_TRUE(stage_.waitForCalls("grouplistnew", before + 1));
    }

    // What the contact tables say of parent 2001's client: "1" once he is invited.
    static std::string storedParentLoginType() {
        for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
            for (const auto& member : group->m_arrMember) {
                if (member->m_strName == "王家长") {
                    return member->m_strLoginType;
                }
            }
        }
        return {};
    }

    ChangeAnswerFixture& stage_;
};

}  // namespace

std::vector<ChangeRow> contactChangeRows() {
    return {
        {"ContactInvite", "inviteMsg", {{"result", "1"}}, sceneOf<ContactInviteScene>()},
    };
}

}  // namespace lumesca::test
