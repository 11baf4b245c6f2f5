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

// The teacher's contacts show class 3 with parent 2001, not yet using the client; she invites him from a
// detail of his opened over what shows and goes back before the answer came. The contacts tab (its tables)
// and his detail show him invited.
class ContactInviteScene : public ChangeScene {
  public:
    explicit ContactInviteScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        ASSERT_TRUE(ClassContactStore::storeGroupList(teacherClass()));
        stage_.answer("grouplistnew", [this](const ServerCall&) { return teacherClass(); });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        openDetail();
        ASSERT_TRUE(stage_.driver->tapText("邀请使用客户端"));
        ASSERT_TRUE(stage_.driver->tapText("确定"));
        ASSERT_TRUE(stage_.waitForCalls("inviteMsg", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"ContactsTab",
                 [this] {
                     stage_.push(ui::make<ContactViewController>());
                     EXPECT_TRUE(stage_.waitForCalls("grouplistnew", 1));
                     EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
                 },
                 [] { return storedParentLoginType() == "1"; }},
                {"Detail", [this] { detail = openDetail(); },
                 [this] {
                     return detail->smallLabel() &&
                            detail->smallLabel()->text() == ContactDetailViewController::kInviteSentText;
                 }}};
    }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // Parent 2001's detail, as a row of the tab hands it his record.
    std::shared_ptr<ContactDetailViewController> openDetail() {
        auto parent = std::make_shared<ADTIMContacter>();
        parent->m_strId = "1034_2001";
        parent->m_strName = "王家长";
        parent->m_strType = "1";
        parent->m_strLoginType = "0";
        parent->m_strDn = "13900000000";
        auto opened = ui::make<ContactDetailViewController>();
        opened->setContacter(parent);
        opened->setContacterArray({parent});
        stage_.push(opened);
        return opened;
    }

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
    std::shared_ptr<ContactDetailViewController> detail;
};

}  // namespace

std::vector<ChangeRow> contactChangeRows() {
    return {
        {"ContactInvite",
         "inviteMsg",
         {{"result", "1"}},
         sceneOf<ContactInviteScene>(),
         {"ContactsTab", "Detail"}},
    };
}

}  // namespace lumesca::test
