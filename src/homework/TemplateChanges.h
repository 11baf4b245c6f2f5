#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears the answer of a template saved from a composer ("userTemplateSave"), whether or not the composer
// still shows, and announces it once the server took it, so that a template list opened while the save was
// out (the composer's own 模板 lists, the manager) shows the new template instead of the list it loaded
// before. What the lists show is the server's: nothing is kept here. Main thread only.
namespace TemplateChanges {

// Posted once the server took a template; the user info's "templateType" names its kind.
inline constexpr const char* kTemplateSaved = "TemplateSaved";

void heardSave(const ChangeAnswer& answer);

}  // namespace TemplateChanges
}  // namespace lumesca
