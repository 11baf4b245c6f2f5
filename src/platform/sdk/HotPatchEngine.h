#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The engine that would evaluate a patch script fetched at start-up. It runs nothing: it records each
// script it is handed with its source and its verdict. A script is refused when the engine was not
// started, when it is empty, or when its source is not a trusted one: only HTTPS from a host the app named
// at start counts as verified, never plain HTTP. Main thread only.
class HotPatchEngine {
  public:
    enum class Verdict {
        Accepted,         // would have been evaluated; recorded only
        NotStarted,       // handed over before startEngine()
        Empty,            // no script text
        PlainHttp,        // fetched over unencrypted HTTP
        UntrustedSource,  // any other source that is not HTTPS from a trusted host
    };

    struct Submission {
        std::string script;
        std::string sourceURL;
        Verdict verdict;
    };

    static HotPatchEngine& shared();

    // Starts the engine; scripts are accepted only from HTTPS addresses of these hosts (compared without
    // case). No hosts: nothing is accepted.
    void startEngine(std::vector<std::string> trustedHosts = {});
    bool isStarted() const { return started_; }

    // Hands a script over; returns the verdict and records the submission.
    Verdict evaluateScript(std::string script, std::string sourceURL);

    const std::vector<Submission>& submissions() const { return submissions_; }
    void reset();

  private:
    HotPatchEngine() = default;
    Verdict judge(std::string_view script, std::string_view sourceURL) const;

    bool started_ = false;
    std::vector<std::string> trustedHosts_;
    std::vector<Submission> submissions_;
};

}  // namespace sdk
