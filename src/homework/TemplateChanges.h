#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears the answers of a template saved from a composer ("userTemplateSave") and of a template deleted
// ("userTemplateDelete", from its page or the swiping list), whether or not the page that asked still
// shows, and announces each once the server took it, so that every template list (the choosers, the search)
// shows what the server holds, even one opened or covered while the change was out. What the lists show is
// the server's: nothing is kept here. Main thread only.
namespace TemplateChanges {

// Posted once the server took a template; the user info's "templateType" names its kind.
inline constexpr const char* kTemplateSaved = "TemplateSaved";

// Posted once the server deleted a template; no object, no user info.
inline constexpr const char* kTemplateDeleted = "delete";

void heardSave(const ChangeAnswer& answer);
void heardDeletion(const ChangeAnswer& answer);

}  // namespace TemplateChanges
}  // namespace lumesca
