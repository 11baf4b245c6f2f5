#pragma once

#include <memory>
#include <string>

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// Serves the kept files back, each at "/files/<name>" on the file host and at "/Tarnwell_share/files/<name>"
// on the gateway (where the class feed finds its pictures), and takes the composers' attachments
// ("sendMessageAttachment": the "fileupload" part, answered with the kept file's "path", its address on the
// file host).
std::vector<StackRow> schoolFileRows();

// Keeps the request's file part and answers its address on the file host as "path" (and "url" and "data",
// where other uploads read it), in the row's form; refuses an empty file or one of a kind the school does
// not keep.
test::ServerReply schoolFileUpload(const StackRequest& request);
// The same, with no code in a kept file's answer: the uploads whose clients read the reply whole (a refusal
// still says so by its code).
test::ServerReply schoolFileUploadWithoutCode(const StackRequest& request);

// The gateway-relative path of a kept file, as the class feed's posts name their pictures.
std::string schoolSharedFilePath(const std::string& name);
// The address of a kept file on the file host, as replies name pictures and voice notes.
std::string schoolFileAddress(const StackSchool& school, const std::string& name);

}  // namespace lumesca::localstack
