#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// The servers other than the terminal gateway, and the server environment number (1 to 3) kept in the
// standard user defaults under "kEdu_Server_type". Environments 1 to 3 share the API server, the legacy
// interfaces server and the chat web socket; they differ in the single sign-on address and the class
// discussion picture server.
class ServerManager {
  public:
    static void Edu_Set_Server(unsigned environment);
    // 0 when never written.
    static unsigned Edu_Get_Server();

    // "95测试环境", "32测试环境", "96测试环境" for 1 to 3; nothing otherwise.
    static std::optional<std::string> stringForServerType(unsigned environment);

    // "BJ_SERVER1", "BJ_SERVER", "IM_CHAT_WS_SERVER" or "APP_CZBS"; nothing for any other key.
    static std::optional<std::string> Edu_SERVER_Type(std::string_view key);

    static std::string Edu_server1();            // API server: http, port 8882
    static std::string Edu_server();             // legacy interfaces server: http, port 9000
    static std::string Edu_im_chat_ws_server();  // ws, port 8884, "/im"

    // Environments 1 and 2: the "APP_CZBS" address; 3: the same path on the alternate host; else nothing.
    static std::optional<std::string> Edu_app_czbs_redirecturi();
    // Environment 1: the picture server; 3: the alternate one; else nothing.
    static std::optional<std::string> Edu_Http_Server();

    static constexpr const char* kServerTypeKey = "kEdu_Server_type";
};

}  // namespace lumesca
