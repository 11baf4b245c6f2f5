/*
 * Gives widget tests a known start by filling process-wide stores before a test and emptying the
 * emoji ones after it. SetUp runs the base fixture, then a reset, then installs a small table and
 * two pictures; TearDown clears the emoji state before the base fixture goes. The manager and the
 * image catalog are shared objects, so what one test leaves there can reach the next.
 */
#include "ComponentFixture.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/InputContentInChatViewManger.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/ImageCatalog.h"

namespace lumesca::test {
namespace {

void resetEmojiState() {
    auto& manager = InputContentInChatViewManger::sharedInstance();
    manager.clearInputConten();
    manager.setGlobal_TopicEmoji(std::nullopt);
    manager.setGlobal_WebEmoji(std::nullopt);
}

}  // namespace

::testing::AssertionResult rectsNear(const ui::Rect& actual, const ui::Rect& expected) {
    // Each of the four numbers must differ by less than the tolerance; a NaN in one of them makes
    // the comparison fail.
    constexpr double kTolerance = 1e-9;
    if (std::abs(actual.x() - expected.x()) < kTolerance &&
        std::abs(actual.y() - expected.y()) < kTolerance &&
        std::abs(actual.width() - expected.width()) < kTolerance &&
        std::abs(actual.height() - expected.height()) < kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ui::toString(actual) << " is not " << ui::toString(expected);
}

void ComponentFixture::SetUp() {
    WidgetFixture::SetUp();
    resetEmojiState();
    // This has to follow the reset, which would wipe the table. Three entries leave grid positions
    // from 3 upwards without an emoji.
    InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(nlohmann::ordered_json{
        {"(#微笑)", "[smile]"},
        {"(#大哭)", "[cry]"},
        {"(#再见)", "[bye]"},
    });
    shipImage("[57]");
    shipImage("[smile]");
}

void ComponentFixture::TearDown() {
    resetEmojiState();
    WidgetFixture::TearDown();
}

std::shared_ptr<const img::Bitmap> ComponentFixture::solidBitmap(int width, int height) {
    auto bitmap = std::make_shared<img::Bitmap>(width, height);
    bitmap->fill({200, 40, 40, 255});
    return bitmap;
}

void ComponentFixture::shipImage(const std::string& name, int width, int height) {
    ui::ImageCatalog::shared().add(name, solidBitmap(width, height));
}

}  // namespace lumesca::test
