#pragma once

#include "homework/TemplateListDTO.h"

namespace lumesca {

// A template as a search finds it: the same three fields, read from the same keys. The search screens
// keep their results as TemplateListDTO; this record is kept for callers that name it.
class TemplateSearchDTO : public TemplateListDTO {};

}  // namespace lumesca
