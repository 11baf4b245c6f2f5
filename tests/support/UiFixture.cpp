#include "support/UiFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserNotificationCenter.h"

namespace lumesca::test {

namespace {
void resetUi() {
    ui::Screen::main().reset();
    ui::ImageCatalog::shared().clear();
    ui::Keyboard::shared().reset();
    ui::Application::shared().reset();
    ui::UserNotificationCenter::current().reset();
}
}  // namespace

void UiFixture::SetUp() {
    ManualClockFixture::SetUp();
    resetUi();
}

void UiFixture::TearDown() {
    resetUi();
    ManualClockFixture::TearDown();
}

}  // namespace lumesca::test
