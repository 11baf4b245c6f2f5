/*
 * Turns visitors away from an action: a caller stops on true, and for other users nothing is
 * shown.
 */
#include "courseshop/CourseVisitorGuard.h"

#include "foundation/LoginUserUtil.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

bool refuseCourseVisitor(const std::shared_ptr<ui::View>& view) {
    if (!LoginUserUtil::isVisitor()) {
        return false;
    }
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kCourseVisitorRefusal, view, 1);
    return true;
}

}  // namespace lumesca
