#pragma once

#include <string>
#include <string_view>

// The URLs of the servers' commands, built afresh from the configuration for every request, so that each
// request carries its own absolute URL and no request changes where a later one goes.
namespace lumesca::ApiEndpoints {

// "<terminal gateway>/Tarnwell/api/terminal": every signed gateway command, named by `commandtype`.
std::string terminalGateway();
// The same with a trailing "/": where the direct attachment uploads post.
std::string terminalGatewayFolder();
// "<terminal gateway>/Tarnwell/api/terminalClient/<command>", the command appended unescaped.
std::string terminalClientPath(std::string_view command);
// The terminal gateway's base, "/" and the path.
std::string gatewayHost(std::string_view path);
// "<terminal gateway>/Tarnwell/api/client/articles".
std::string articles();
// "<class-space host>/classSpace/module/terminalTYPT/terminalTYPT".
std::string classSpace();
// "<file host>/attachment/upload".
std::string fileHostUpload();
// A server's base URL, "/" and the path: where the operations that name that server send.
std::string apiServer(std::string_view path);         // the API server
std::string legacyInterfaces(std::string_view path);  // the legacy interfaces server
std::string onlineHost(std::string_view path);        // the OL host
std::string fileHost(std::string_view path);          // the file host
// "<App Store lookup>/lookup?id=<id>".
std::string appStoreLookup(std::string_view storeId);

// A URL text as the callers of the primitives give it: an absolute URL as it is; a path below the terminal
// gateway's "/Tarnwell/api/terminal/" folder; a path starting with "/" from the gateway's root.
std::string resolve(std::string_view urlText);

}  // namespace lumesca::ApiEndpoints
