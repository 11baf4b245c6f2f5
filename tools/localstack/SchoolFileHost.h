#pragma once

#include <memory>
#include <string>

#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

class SchoolFiles;
class SchoolStore;

// Serves the kept files back, each at "/files/<name>" on the file host and at "/Tarnwell_share/files/<name>"
// on the gateway (where the class feed finds its pictures), and takes the composers' attachments
// ("sendMessageAttachment": the "fileupload" part, answered with the kept file's "path", its address on the
// file host). Uploads need a session.
void serveSchoolFiles(test::LoopbackApiServers& servers, std::shared_ptr<SchoolFiles> files,
                      const SchoolStore& store);

// The gateway-relative path of a kept file, as the class feed's posts name their pictures.
std::string schoolSharedFilePath(const std::string& name);

}  // namespace lumesca::localstack
