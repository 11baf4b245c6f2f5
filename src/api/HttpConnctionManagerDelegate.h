#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"

namespace lumesca {

// The upload and download results of HttpConnctionManager, for the one screen that set itself as the
// client's delegate. Every method is optional: the defaults do nothing. Called on the main thread.
class HttpConnctionManagerDelegate {
  public:
    virtual ~HttpConnctionManagerDelegate() = default;

    // `returnedDic` holds "url", the stored file's path on the server, or is empty.
    virtual void uploadPicSucceed_returnedDic(const std::string& /*filePath*/,
                                              const nlohmann::json& /*returnedDic*/) {}
    virtual void uploadPicFailed_error(const std::string& /*filePath*/, const ApiError& /*error*/) {}
    virtual void uploadAudioSucceed_returnedDic(const std::string& /*filePath*/,
                                                const nlohmann::json& /*returnedDic*/) {}
    virtual void uploadAudioFailed_error(const std::string& /*filePath*/, const ApiError& /*error*/) {}
    virtual void downloadAudioFileSucceed_withReturnDic(const std::string& /*localPath*/,
                                                        const nlohmann::json& /*returnDic*/) {}
    virtual void downloadAudioFileFailed() {}
    // The saved picture's file name in the stored-file folder.
    virtual void downloadPictureFileSucceed(const std::string& /*fileName*/) {}
    virtual void downloadPictureFileFailed() {}
};

}  // namespace lumesca
