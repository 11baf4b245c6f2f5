#include "homework/TemplateChanges.h"

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// (title, text, templateType)
LUMESCA_CHANGE_OWNER(templateSave, "userTemplateSave", TemplateChanges::heardSave)
// (id)
LUMESCA_CHANGE_OWNER(templateDeletion, "userTemplateDelete", TemplateChanges::heardDeletion)

void TemplateChanges::heardSave(const ChangeAnswer& answer) {
    // Taken as the composer reads it: "result" 1, else "ret" 0.
    if (answer.isGoodReply()) {
        os::NotificationCenter::defaultCenter().post(kTemplateSaved, {{"templateType", answer.text(2)}});
    }
}

void TemplateChanges::heardDeletion(const ChangeAnswer& answer) {
    // Taken as the deletion page reads it: "result" 1, else "ret" 0.
    if (answer.isGoodReply()) {
        os::NotificationCenter::defaultCenter().post(kTemplateDeleted);
    }
}

}  // namespace lumesca
