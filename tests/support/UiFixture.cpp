/*
 * Puts the platform's shared UI objects back to a fresh state before and after a test, on top of
 * the manual clock.
 */
#include "support/UiFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserNotificationCenter.h"

namespace lumesca::test {

void resetPlatformUiState() {
    ui::Screen::main().reset();
    ui::ImageCatalog::shared().clear();
    ui::Keyboard::shared().reset();
    ui::MenuController::shared().reset();
    ui::Application::shared().reset();
    ui::UserNotificationCenter::current().reset();
}

void UiFixture::SetUp() {
    ManualClockFixture::SetUp();
    resetPlatformUiState();
}

// Runs in the reverse order of SetUp: the UI state is reset before the clock fixture is torn down.
void UiFixture::TearDown() {
    resetPlatformUiState();
    ManualClockFixture::TearDown();
}

}  // namespace lumesca::test
