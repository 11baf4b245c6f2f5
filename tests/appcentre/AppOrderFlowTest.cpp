/*
 * Checks the rules that decide how an app's two order buttons look and what a tap on each of them
 * does. Each table row sets a few fields of an app record, passes it to one of the three decision
 * functions and compares the result. The rules are tried in order and the first match wins, so
 * many rows exist to show which rule comes before another. Values that no rule covers, missing
 * ones included, give plain buttons without an image and taps that do nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "appcentre/AppModel.h"
#include "appcentre/AppOrderFlow.h"

namespace lumesca {
namespace {

using AppOrderFlow::CancelAction;
using AppOrderFlow::OkAction;

// Holds the fields the tables vary, each of which may be absent. The order of the members matters:
// the first table fills them by position, and the designated initialisers of the others must
// follow the same order. Type is 1 unless a row says otherwise.
struct OrderFields {
    std::optional<std::int64_t> source;
    std::optional<std::int64_t> inapp;
    std::optional<std::int64_t> order;
    std::optional<std::string> invalidTime;
    std::optional<std::int64_t> type = 1;
};

// Sets just these five fields and leaves the rest of the record as constructed, so a result cannot
// depend on anything a row does not state.
AppModel orderFlowVersion(const OrderFields& fields) {
    AppModel version;
    version.source_id = fields.source;
    version.inapp_mode = fields.inapp;
    version.order_mode = fields.order;
    version.invalid_time = fields.invalidTime;
    version.type = fields.type;
    return version;
}

// Puts a whole button look into one text, so a row compares all its parts at once and a failure
// prints them. No image is written as "-"; a button with only a background and a title reads - bg
// appvc_sureBtn "续费".
std::string lookText(const AppOrderFlow::ButtonLook& look) {
    std::string text = look.image.value_or("-");
    if (look.backgroundImage) {
        text += " bg " + *look.backgroundImage;
    }
    if (look.title) {
        text += " \"" + *look.title + "\"";
    }
    return text + (look.ignoresTouches ? " ignores touches" : "");
}

// Source 3 is decided first, so it can be used at once whatever the other fields hold, even when
// they are absent. For sources 1 and 2, inapp 0 comes before the order state: {1, 0, 2} shows the
// enter button, while {1, 1, 2} offers ordering and a trial. An ordered app with an end date swaps
// the return button for a renewal one.
TEST(AppOrderFlowTest, ButtonStatesFollowTheFirstMatchingRow) {
    struct Case {
        OrderFields fields;
        std::string ok;
        std::string cancel;
    };
    const std::vector<Case> cases{
        {{1, 0, 2, {}}, "enteruse.png", "- ignores touches"},
        {{2, 0, 1, "2026-12-31"}, "enteruse.png", "- ignores touches"},
        {{1, 1, 2, {}}, "ordernow.png", "freetryon.png"},
        {{2, 2, 2, "2026-12-31"}, "ordernow.png", "freetryon.png"},
        {{2, 1, 1, {}}, "enteruse.png", "returnapp.png"},
        {{1, 2, 1, ""}, "enteruse.png", "returnapp.png"},
        {{2, 2, 1, "2026-12-31"}, "enteruse.png", "- bg appvc_sureBtn \"续费\""},
        {{1, 1, 3, {}}, "-", "-"},
        {{1, 1, {}, {}}, "-", "-"},
        {{2, 5, 2, {}}, "-", "-"},
        {{1, {}, 2, {}}, "-", "-"},
        {{3, 2, 2, {}}, "enteruse.png", "- ignores touches"},
        {{3, {}, {}, {}}, "enteruse.png", "- ignores touches"},
        {{4, 1, 2, {}}, "-", "-"},
        {{{}, 0, 1, {}}, "-", "-"},
    };
    for (const auto& c : cases) {
        const auto states = AppOrderFlow::buttonStates(orderFlowVersion(c.fields));
        // Absent fields are printed as -1, a number no row uses, so a failing row can be found
        // from its trace.
        SCOPED_TRACE(testing::Message() << "source " << c.fields.source.value_or(-1) << " inapp "
                                        << c.fields.inapp.value_or(-1) << " order " << c.fields.order.value_or(-1)
                                        << " invalid " << c.fields.invalidTime.value_or("(none)"));
        EXPECT_EQ(lookText(states.ok), c.ok);
        EXPECT_EQ(lookText(states.cancel), c.cancel);
    }
}

// Type 4 from source 1 gets the website alert even though it is ordered, but from source 2 it goes
// on to payment. With order 2, inapp 0 opens the app for source 2, yet source 1 still leads to
// authorisation. The course shop needs source 3 and type 3 together, and order 1 with those same
// values opens the app's page instead.
TEST(AppOrderFlowTest, OkTapActionsFollowTheFirstMatchingRow) {
    struct Case {
        OrderFields fields;
        OkAction action;
    };
    const std::vector<Case> cases{
        {{.source = 1, .inapp = 1, .order = 1, .type = 4}, OkAction::WebsiteOnlyAlert},
        {{.source = 3, .inapp = 0, .order = 1, .type = 3}, OkAction::OpenAppPage},
        {{.source = 3, .inapp = 0, .order = 2, .type = 3}, OkAction::CourseShop},
        {{.source = 3, .inapp = 0, .order = 2, .type = 1}, OkAction::OpenAppPage},
        {{.source = 2, .inapp = 1, .order = 2, .type = 1}, OkAction::PaymentPage},
        {{.source = 2, .inapp = 2, .order = 2, .type = 4}, OkAction::PaymentPage},
        {{.source = 2, .inapp = 0, .order = 2, .type = 1}, OkAction::OpenAppPage},
        {{.source = 1, .inapp = 0, .order = 2, .type = 1}, OkAction::AuthorisationPage},
        {{.source = 1, .inapp = 2, .order = 2, .type = 1}, OkAction::AuthorisationPage},
        {{.source = 5, .inapp = 1, .order = 2, .type = 1}, OkAction::Nothing},
        {{.source = 1, .inapp = 1, .order = 3, .type = 1}, OkAction::Nothing},
        {{.source = 1, .inapp = 1, .order = {}, .type = 1}, OkAction::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.fields.source.value_or(-1) << " inapp "
                                        << c.fields.inapp.value_or(-1) << " order " << c.fields.order.value_or(-1)
                                        << " type " << c.fields.type.value_or(-1));
        EXPECT_EQ(AppOrderFlow::okAction(orderFlowVersion(c.fields)), c.action);
    }
}

// For an app not ordered, inapp 0 is tested before type 4, so the first row does nothing and the
// second shows the alert. For an ordered one the end date decides between renewing and
// unsubscribing, and an empty date counts as none. Type 4 does not stop an ordered app from being
// unsubscribed.
TEST(AppOrderFlowTest, CancelTapActionsFollowTheFirstMatchingRow) {
    struct Case {
        OrderFields fields;
        CancelAction action;
    };
    const std::vector<Case> cases{
        {{.source = 2, .inapp = 0, .order = 2, .type = 4}, CancelAction::Nothing},
        {{.source = 2, .inapp = 1, .order = 2, .type = 4}, CancelAction::WebsiteOnlyAlert},
        {{.source = 2, .inapp = 2, .order = 2, .type = 1}, CancelAction::FreeTrial},
        {{.source = 2, .inapp = 1, .order = 1, .invalidTime = "2026-12-31", .type = 1}, CancelAction::Renew},
        {{.source = 2, .inapp = 1, .order = 1, .invalidTime = "", .type = 1}, CancelAction::Unsubscribe},
        {{.source = 2, .inapp = 0, .order = 1, .type = 4}, CancelAction::Unsubscribe},
        {{.source = 2, .inapp = 1, .order = 7, .type = 1}, CancelAction::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "inapp " << c.fields.inapp.value_or(-1) << " order "
                                        << c.fields.order.value_or(-1) << " type " << c.fields.type.value_or(-1));
        EXPECT_EQ(AppOrderFlow::cancelAction(orderFlowVersion(c.fields)), c.action);
    }
}

}  // namespace
}  // namespace lumesca
