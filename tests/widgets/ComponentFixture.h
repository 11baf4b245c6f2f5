#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/ui/Geometry.h"

namespace img {
class Bitmap;
}

namespace lumesca::test {

// Frames are kept as a centre and a size, so a frame read back may differ from the one set in the last bit.
::testing::AssertionResult rectsNear(const ui::Rect& actual, const ui::Rect& expected);

// The widgets' fixture plus the shared emoji state the widgets read: a small topic emoji table and no web
// emoji table, an empty editor state, and pictures shipped for a few image names.
class ComponentFixture : public WidgetFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Ships a picture of `width` x `height` points under `name`.
    static void shipImage(const std::string& name, int width = 20, int height = 20);
    static std::shared_ptr<const img::Bitmap> solidBitmap(int width, int height);
};

}  // namespace lumesca::test
