#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <litehtml/litehtml.h>

#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageAddress.h"

namespace ui {

// What answers a tap on a laid-out page, in tree order (an element inside another comes after it, so it
// lies on top): links, forms' submit buttons and elements whose click calls a script. At most
// WebPage::kMaxTargets of them.
std::vector<WebPageTarget> webPageTargets(const litehtml::element::ptr& root, const WebPageAddressing& page);

// The page's own move to another address (<meta http-equiv="refresh">), when it names one.
std::optional<WebPageRefresh> webPageRefresh(const litehtml::element::ptr& root, const WebPageAddressing& page);

// Where the element the fragment `name` (decoded) names begins on the page, from its top: the first of that
// id, or the first link of that name; nothing when none is.
std::optional<double> webPagePlaceTop(const litehtml::element::ptr& root, const std::string& name);

// `text` with each run of white space made one space and none at either end: what a person reads.
std::string webPageCollapsedText(std::string_view text);

}  // namespace ui
