// The multipart forms that the older commands post on their own: unsigned, on the unlimited client, without
// the session check of the form primitives.

#include "api/HttpConnctionManager.h"

#include "api/ChangeOwners.h"
#include "api/HttpConnctionManagerClients.h"
#include "foundation/Log.h"
#include "platform/os/RunLoop.h"

namespace lumesca {

// Posts a command as a multipart form, and offers a way to report a failure later.
// runPictureUpload builds the command and gives its address, fields and pictures to
// postOwnMultipart, which turns them into parts and a Pending record for send. failAtNextTurn
// sends nothing; it passes an error to the failure block through os::dispatch_main.
ApiOperationPtr HttpConnctionManager::runPictureUpload(const CommandRow& row, const CommandArguments& arguments,
                                                       std::vector<std::string> pictures, SuccessBlock success,
                                                       FailedBlock failure) {
    // Must run before the handlers are moved into postOwnMultipart, as they would be left
    // moved-from afterwards.
    ChangeOwners::shared().bind(row, arguments, success, failure);
    BuiltCommand built = buildCommand(row, arguments);
    return postOwnMultipart(std::move(built.url), built.fields, "pic", std::move(pictures), ReplyForm::Plain,
                            std::move(success), std::move(failure));
}

ApiOperationPtr HttpConnctionManager::postOwnMultipart(std::string url, const ApiFields& fields,
                                                       std::string_view partName,
                                                       std::vector<std::string> pictures, ReplyForm form,
                                                       SuccessBlock success, FailedBlock failure) {
    std::vector<net::MultipartPart> parts;
    parts.reserve(fields.size() + pictures.size());
    for (const auto& [name, value] : fields) {
        parts.push_back(net::MultipartPart::text(name, value));
    }
    // Pictures share one part name and file name and follow the text fields, so 3 fields and 2
    // pictures give 5 parts.
    for (std::string& picture : pictures) {
        parts.push_back(net::MultipartPart::file(std::string(partName), "pic.jpg", "image/jpg", std::move(picture)));
    }
    LOG_DEBUG("URLString=={}", url);
    Pending pending;
    pending.form = form;
    pending.topLevel = ReplyDecoder::TopLevel::ContainersOnly;
    // These forms answered with the failed operation only where the client's own reply handling ran.
    pending.reportsOperation = form != ReplyForm::Plain;
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    return send(net::HttpRequest::postMultipart(std::move(url), std::move(parts)), false, std::move(pending));
}

void HttpConnctionManager::failAtNextTurn(FailedBlock failure, ApiError error) {
    // The owner is captured at the call but asked when the lambda runs, so a request dropped in
    // between gets no callback.
    os::dispatch_main([failure = std::move(failure), error = std::move(error), owner = RequestOwner::now()] {
        if (failure && owner.stillWanted()) {
            failure(nullptr, error);
        }
    });
}

}  // namespace lumesca
