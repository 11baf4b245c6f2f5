#pragma once

#include <string>

namespace lumesca::test {

// A TCP server on 127.0.0.1 that accepts connections (the system does, into its backlog) and never says a
// word, until it goes away: for clients that must give up on a silent peer.
class SilentServer {
  public:
    SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer();

    int port() const { return port_; }
    // "http://127.0.0.1:port" followed by `path`.
    std::string url(const std::string& path) const;

  private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace lumesca::test
