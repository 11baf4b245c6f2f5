#pragma once

namespace lumesca {

// The user-defaults keys the login writes and the rest of the client reads.
inline constexpr const char* KEY_REMOTEID = "KEY_REMOTEID";
inline constexpr const char* KEY_SCHOOLTYPE = "KEY_SCHOOLTYPE";
inline constexpr const char* KEY_LOGIN_ROLE = "KEY_LOGIN_ROLE";
inline constexpr const char* KEY_ORGIN = "KEY_ORGIN";
inline constexpr const char* KEY_CURRENT_CHILERENID = "KEY_CURRENT_CHILERENID";
inline constexpr const char* KEY_ISOPEN_LATTICE = "KEY_ISOPEN_LATTICE";
inline constexpr const char* IS_TELMORA = "IS_TELMORA";
// Posted once the class contact tables have been refreshed.
inline constexpr const char* KEY_NEED_UPDATE_CONTACT = "KEY_NEED_UPDATE_CONTACT";

}  // namespace lumesca
