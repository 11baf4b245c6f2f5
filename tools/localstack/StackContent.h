#pragma once

#include <string>
#include <string_view>

#include "StackTable.h"

namespace lumesca::localstack {

// The reply of a row answered from its data (see StackRow): its content, or the acceptance of a write, which
// is kept first.
test::ServerReply stackRowReply(const StackRequest& request);

// Every `placeholder` in `text` made `value`.
void stackContentReplaceAll(std::string& text, std::string_view placeholder, const std::string& value);

// `content` with "{files}" and "{art}" made addresses on the school's file host.
std::string stackContentText(std::string_view content, const StackSchool& school);

// The reply with every empty picture address of its entries ("logo", "img", "res_pic", "pic_path",
// "topic_img") made a drawn picture of the file host, named after the entry's id: the catalogue's seeded
// apps, courses and news have no pictures of their own. "{files}" and "{art}" in its texts become addresses
// as in `stackContentText`, so stored rows can name drawn pictures without knowing the host's port.
test::ServerReply stackPictured(const StackSchool& school, test::ServerReply reply);

}  // namespace lumesca::localstack
