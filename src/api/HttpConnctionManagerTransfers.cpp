/*
 * Moves files between the app and its servers: pictures, voices and videos go up as multipart
 * forms, and downloads land in the user's folder. Signed block uploads meet in
 * postSignedMultipart, unsigned ones in postDirectUpload, and each fills a Pending that travels
 * with the request to send. Downloads to disk share download(), while the delegate's picture
 * download decodes the reply in memory on the processing queue. Results reach either the caller's
 * blocks or a weakly held delegate. The RequestOwner taken when a download starts is checked
 * before its result is reported, so an account that has left hears nothing.
 */
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "api/HttpConnctionManagerClients.h"
#include "api/HttpConnctionManagerDelegate.h"
#include "api/ReplyStatus.h"
#include "api/RequestSignature.h"
#include "foundation/AccountScope.h"
#include "foundation/ChatServiceUtil.h"
#include "foundation/GlobalData.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/img/DecodedImage.h"
#include "platform/img/Transforms.h"
#include "platform/os/Dispatch.h"
#include "platform/os/Files.h"

namespace lumesca {
namespace {

// The file name and content type announced for an uploaded file, whatever the caller's own file is
// called. The views point at literals, which live as long as the program; the uploads copy them
// into strings for the form.
struct FilePart {
    std::string_view fileName;
    std::string_view contentType;
};

constexpr FilePart kPicturePart{"pic.jpg", "image/jpg"};
// Used by the signed voice upload alone: a voice file name under an image content type. The other
// audio uploads use kAudioPart, so the two are not interchangeable.
constexpr FilePart kVoiceAsPicturePart{"voice.spx", "image/jpg"};
constexpr FilePart kVideoPart{"video.mp4", "video/mp4"};
constexpr FilePart kAudioPart{"audio.spx", "audio/spx"};

// A time-named download target of its own in the user's folder, which is made when it is missing (a user
// who has not logged in on this install since it was removed). When none can be claimed even so, the plain
// time name, where the download then fails.
std::filesystem::path transfersTimeNamedTarget() {
    // The folder has to exist before a name is claimed, because a claim puts an empty file there.
    LocalImageHelper::createUploadFileInDocument();
    if (auto claimed = LocalImageHelper::claimFinalPathFromCurrentTime()) {
        return std::move(*claimed);
    }
    return LocalImageHelper::getFinalPath_With(LocalImageHelper::getAudioNameFromCurrentTime());
}

// Whether a file holds something: an empty one is never a picture, a voice or a document.
bool transfersHoldsBytes(const std::filesystem::path& file) {
    // The error_code forms keep a missing path from throwing. is_regular_file comes first, so for
    // a missing path or a folder the answer is false and the size is never asked for.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > 0;
}

// Gives back the name claimed for a download that saved nothing: the empty file claiming it goes.
void transfersReleaseTarget(const std::filesystem::path& target) {
    std::error_code error;
    // Only an empty regular file is removed. A target that has bytes stays, and a second call for
    // the same target finds nothing to do, so several clean-up paths may each call this.
    if (std::filesystem::is_regular_file(target, error) && !transfersHoldsBytes(target)) {
        std::filesystem::remove(target, error);
    }
}

// The extension is written in lower case and without its dot, the form in which
// mimeTypeForFileAtPath looks it up. An entry such as ".PDF" would never match.
struct MimeEntry {
    std::string_view extension;
    std::string_view type;
};

// Searched from the top, and the first match wins. The array takes its length from the entries, so
// a new one needs no count changed.
constexpr std::array kMimeTypes{
    MimeEntry{"jpg", "image/jpeg"},
    MimeEntry{"jpeg", "image/jpeg"},
    MimeEntry{"png", "image/png"},
    MimeEntry{"gif", "image/gif"},
    MimeEntry{"bmp", "image/bmp"},
    MimeEntry{"heic", "image/heic"},
    MimeEntry{"mp4", "video/mp4"},
    MimeEntry{"mov", "video/quicktime"},
    MimeEntry{"mp3", "audio/mpeg"},
    MimeEntry{"m4a", "audio/mp4"},
    MimeEntry{"wav", "audio/wav"},
    MimeEntry{"amr", "audio/amr"},
    MimeEntry{"ogg", "audio/ogg"},
    MimeEntry{"opus", "audio/ogg"},
    MimeEntry{"txt", "text/plain"},
    MimeEntry{"html", "text/html"},
    MimeEntry{"json", "application/json"},
    MimeEntry{"pdf", "application/pdf"},
    MimeEntry{"zip", "application/zip"},
    MimeEntry{"doc", "application/msword"},
    MimeEntry{"xls", "application/vnd.ms-excel"},
    MimeEntry{"ppt", "application/vnd.ms-powerpoint"},
    MimeEntry{"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    MimeEntry{"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    MimeEntry{"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
};

// The answer for a file that exists but has no extension or one that is not in the table.
constexpr std::string_view kOctetStream = "application/octet-stream";

// An error raised on this side, without a server answer: status is 0 and transport is empty. The
// text names what was being sent, an address or a path depending on the caller.
ApiError missingFile(std::string_view what) {
    return ApiError{.kind = ApiError::Kind::MissingFile,
                    .message = fmt::format("no file data for {}", what),
                    .status = 0,
                    .transport = std::nullopt};
}

// Keeps the order of the fields. Room is reserved for one part more than there are fields, since
// the callers usually append a file.
std::vector<net::MultipartPart> textParts(const ApiFields& fields) {
    std::vector<net::MultipartPart> parts;
    parts.reserve(fields.size() + 1);
    for (const auto& [name, value] : fields) {
        parts.push_back(net::MultipartPart::text(name, value));
    }
    return parts;
}

// A file name the caller hands over must stay a plain name inside the folder.
bool isPlainFileName(std::string_view name) {
    // Without a "/" a name cannot lead into another folder, and "." and ".." are ruled out by
    // themselves. A zero byte is refused because system calls would end the name there. "a.spx"
    // and "..a" pass; "../a.spx", ".." and an empty name do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// lock() keeps the delegate alive for the length of the call. If it is already gone, the call is
// skipped without an error.
void callDelegate(const std::weak_ptr<HttpConnctionManagerDelegate>& weak,
                  const std::function<void(HttpConnctionManagerDelegate&)>& call) {
    if (const auto delegate = weak.lock()) {
        call(*delegate);
    }
}

}  // namespace

// ---- Signed multipart primitives ----

void HttpConnctionManager::postSignedMultipart(std::string_view url, std::optional<std::string> file,
                                               const ApiFields& fields, std::string_view fileName,
                                               std::string_view contentType, SuccessBlock success,
                                               FailedBlock failure) {
    // The signature is made from the text fields alone, because the file part joins the list
    // afterwards. A field added after this line would go out unsigned.
    std::vector<net::MultipartPart> parts = textParts(addSigdic(fields));
    // Without bytes the fields go alone: the profile update without a new picture relies on it.
    if (file) {
        // The bytes are moved, not copied, so file must not be read after this. An empty string
        // still counts as a file; only a missing optional leaves the part out.
        parts.push_back(net::MultipartPart::file("fileupload", std::string(fileName),
                                                 std::string(contentType), std::move(*file)));
    }
    // These settings differ from postDirectUpload: the reply must be encrypted, its top level may
    // be any JSON value, and the operation is not reported.
    Pending pending;
    pending.form = ReplyForm::EncryptedOnly;
    pending.topLevel = ReplyDecoder::TopLevel::AnyValue;
    pending.reportsOperation = false;
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    send(net::HttpRequest::postMultipart(ApiEndpoints::resolve(url), std::move(parts)), true,
         std::move(pending));
}

// This and the next two methods differ only in the name and content type they announce. All three
// accept a missing file and then send the fields alone.
void HttpConnctionManager::startMulitDataPost_postFile_paragram_successedBlock_failedBolck(
    std::string_view url, std::optional<std::string> file, const ApiFields& fields, SuccessBlock success,
    FailedBlock failure) {
    postSignedMultipart(url, std::move(file), fields, kPicturePart.fileName, kPicturePart.contentType,
                        std::move(success), std::move(failure));
}

// Announces kVoiceAsPicturePart, so the form says image/jpg for voice bytes. Use
// uploadFile_withIsPicType where audio/spx is wanted.
void HttpConnctionManager::startVoiceMulitDataPost_postFile_paragram_successedBlock_failedBolck(
    std::string_view url, std::optional<std::string> file, const ApiFields& fields, SuccessBlock success,
    FailedBlock failure) {
    postSignedMultipart(url, std::move(file), fields, kVoiceAsPicturePart.fileName,
                        kVoiceAsPicturePart.contentType, std::move(success), std::move(failure));
}

void HttpConnctionManager::startVideoMulitDataPost_postFile_paragram_successedBlock_failedBolck(
    std::string_view url, std::optional<std::string> file, const ApiFields& fields, SuccessBlock success,
    FailedBlock failure) {
    postSignedMultipart(url, std::move(file), fields, kVideoPart.fileName, kVideoPart.contentType,
                        std::move(success), std::move(failure));
}

// ---- Attachment uploads ----

ApiOperationPtr HttpConnctionManager::postDirectUpload(std::string url, const ApiFields& fields,
                                                       std::optional<std::string> file,
                                                       std::string_view partName, UploadedFile label,
                                                       ReplyDecoder::TopLevel topLevel, SuccessBlock success,
                                                       FailedBlock failure) {
    // Here a missing file is an error, unlike in the signed posts. The caller gets a null
    // operation back, and the failure block, if there is one, runs through the main queue, also
    // with a null operation. A file that is present but empty passes this check.
    if (!file) {
        LOG_ERROR("upload to {} without file data", url);
        os::dispatch_main([failure = std::move(failure), error = missingFile(url), owner = RequestOwner::now()] {
            if (failure && owner.stillWanted()) {
                failure(nullptr, error);
            }
        });
        return nullptr;
    }
    // The fields go out just as given, without addSigdic; whatever the host needs for the login
    // must already be among them.
    std::vector<net::MultipartPart> parts = textParts(fields);
    // With NotSent the form carries its fields only, although file had to hold a value to get this
    // far. Any label other than Picture is announced as audio.
    if (label != UploadedFile::NotSent) {
        const FilePart& part = label == UploadedFile::Picture ? kPicturePart : kAudioPart;
        parts.push_back(net::MultipartPart::file(std::string(partName), std::string(part.fileName),
                                                 std::string(part.contentType), std::move(*file)));
    }
    Pending pending;
    pending.form = ReplyForm::Decoded;
    pending.topLevel = topLevel;
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    // The address is used as it stands and is not passed through ApiEndpoints::resolve, so it must
    // be complete.
    return send(net::HttpRequest::postMultipart(std::move(url), std::move(parts)), false, std::move(pending));
}

// Reports to the delegate instead of to blocks, with the path as the key that tells one upload
// from another. The delegate is copied as a weak pointer at the start: the upload does not keep it
// alive, and setting another one later does not redirect the result.
void HttpConnctionManager::uploadFile_withIsPicType(const std::filesystem::path& filePath, bool isPicture) {
    const std::string path = filePath.string();
    const std::weak_ptr<HttpConnctionManagerDelegate> delegate = delegate_;
    // One lambda serves three ways to fail: the file cannot be read, the request fails, or the
    // reply names no place. It captures no pointer to the manager, so it can outlive this call.
    const auto reportFailure = [delegate, path, isPicture](const ApiError& error) {
        callDelegate(delegate, [&](HttpConnctionManagerDelegate& receiver) {
            if (isPicture) {
                receiver.uploadPicFailed_error(path, error);
            } else {
                receiver.uploadAudioFailed_error(path, error);
            }
        });
    };
    // The whole file is held in memory until it is sent, so its size counts against the app's
    // memory.
    auto bytes = os::readFile(filePath);
    if (!bytes) {
        LOG_ERROR("attachment {} cannot be read", path);
        // The owner is taken now, when the block is made, not when it runs. Taken inside the block
        // it would name whoever is logged in by then, and the check would not notice a change of
        // account.
        os::dispatch_main([reportFailure, error = missingFile(path), owner = RequestOwner::now()] {
            if (owner.stillWanted()) {
                reportFailure(error);
            }
        });
        return;
    }
    const ApiFields fields = addSigdic({{"commandtype", "sendMessageAttachment"},
                                        {"origin", iosOrigin()},
                                        {"extend", LoginUserUtil::extend()}});
    std::vector<net::MultipartPart> parts = textParts(fields);
    const FilePart& part = isPicture ? kPicturePart : kAudioPart;
    parts.push_back(net::MultipartPart::file("fileupload", std::string(part.fileName),
                                             std::string(part.contentType), std::move(*bytes)));
    Pending pending;
    pending.form = ReplyForm::EncryptedOnly;
    pending.topLevel = ReplyDecoder::TopLevel::ContainersOnly;
    // A reply counts as success only when uploadedPath finds a place in it; otherwise it is turned
    // into a failure. The delegate receives a new object with that place alone, so "a/b.jpg"
    // arrives as {"url": "a/b.jpg"}, not the server's full reply.
    pending.success = [delegate, path, isPicture, reportFailure](const nlohmann::json& reply) {
        const auto uploaded = uploadedPath(reply);
        if (!uploaded) {
            LOG_ERROR("attachment {} was taken with no place named for it", path);
            reportFailure(ApiError{.kind = ApiError::Kind::MissingFile,
                                   .message = "the server named no place for the file",
                                   .status = 0,
                                   .transport = std::nullopt});
            return;
        }
        const nlohmann::json returned{{"url", *uploaded}};
        callDelegate(delegate, [&](HttpConnctionManagerDelegate& receiver) {
            if (isPicture) {
                receiver.uploadPicSucceed_returnedDic(path, returned);
            } else {
                receiver.uploadAudioSucceed_returnedDic(path, returned);
            }
        });
    };
    // The delegate methods take no operation, so it is dropped here and only the error goes on.
    pending.failure = [reportFailure](const ApiOperationPtr&, const ApiError& error) {
        reportFailure(error);
    };
    send(net::HttpRequest::postMultipart(ApiEndpoints::terminalGatewayFolder(), std::move(parts)), true,
         std::move(pending));
}

// Sends unsigned fields with an extend made from the token on disk, and names the file part
// "file", not "fileupload" as in the signed forms. The operation returned by postDirectUpload is
// not passed on, so the caller gets no handle to the upload.
void HttpConnctionManager::uploadFile_withIsPicType_successedBlock_failedBolck(
    std::optional<std::string> file, bool isPicture, SuccessBlock success, FailedBlock failure) {
    const ApiFields fields{{"extend", SkolvaEncrypt::extendDES(GlobalData::getDisk(GlobalData::kTokenKey))},
                           {"origin", iosOrigin()}};
    postDirectUpload(ApiEndpoints::fileHostUpload(), fields, std::move(file), "file",
                     isPicture ? UploadedFile::Picture : UploadedFile::Audio,
                     ReplyDecoder::TopLevel::ContainersOnly, std::move(success), std::move(failure));
}

// ---- Downloads ----

void HttpConnctionManager::download(const std::string& url, std::filesystem::path target,
                                    std::function<void(const std::optional<std::string>& savedPath)> done) {
    // target is copied here because the lambdas below need it as well. done is called without a
    // check for being empty, so a caller has to pass a real function, as those below do.
    net::HttpRequest request = net::HttpRequest::download(url, target);
    request.timeoutSeconds = timeoutInterval_;
    // A name claimed with an empty file goes with a download that ends without filling it.
    const auto running = clients_->forTheAccount.take([target] { transfersReleaseTarget(target); });
    const auto id = clients_->direct->send(
        std::move(request),
        [done = std::move(done), url, target, owner = RequestOwner::now(),
         running](const net::HttpResponse& response) {
            // done is not called on this path, so the clean-up a caller put there does not run
            // either. That is why the claimed name is released here.
            if (!owner.stillWanted()) {
                LOG_DEBUG("download of {} dropped: the account that asked has left", url);
                transfersReleaseTarget(target);
                return;
            }
            // Both conditions are needed: an answer with a good status but no saved file is a
            // failure too. A claimed name is not released here; downloadAudioFiel does that in its
            // own done.
            if (!response.succeeded() || response.downloadedFile.empty()) {
                LOG_DEBUG("download of {} failed: status {}, {}", url, response.status,
                          response.error ? response.error->message : std::string("not saved"));
                done(std::nullopt);
                return;
            }
            // An empty answer kept under the name would stand for the file from now on, and the next ask
            // would find it there instead of fetching again.
            if (!transfersHoldsBytes(response.downloadedFile)) {
                LOG_WARN("download of {} answered with nothing; not kept", url);
                std::error_code error;
                // The error_code form keeps a failed removal from throwing, so done still runs and
                // the caller is told.
                std::filesystem::remove(response.downloadedFile, error);
                done(std::nullopt);
                return;
            }
            done(response.downloadedFile.string());
        },
        net::CompletionTarget::mainLoop());
    // The id exists only once send has returned, while the completion above already needs running.
    // Hence the order: take, send, then join the two.
    AccountRequests::sent(running, *clients_->direct, id);
}

// Each call asks for a target of its own, so two downloads of one address do not normally share a
// file. After a failure the empty claim is removed before the delegate is told.
void HttpConnctionManager::downloadAudioFiel(const std::string& url) {
    const std::filesystem::path target = transfersTimeNamedTarget();
    download(url, target, [delegate = delegate_, target](const std::optional<std::string>& saved) {
        if (!saved) {
            transfersReleaseTarget(target);
        }
        callDelegate(delegate, [&](HttpConnctionManagerDelegate& receiver) {
            if (saved) {
                receiver.downloadAudioFileSucceed_withReturnDic(*saved, nullptr);
            } else {
                receiver.downloadAudioFileFailed();
            }
        });
    });
}

// The caller chooses the name, so the same name always leads to the same path in the folder. The
// block gets no path for a refused name or a failed download, and is not called at all once the
// account has changed.
void HttpConnctionManager::downloadAudioFile_url_downFileSuccessedBlock(const std::string& fileName,
                                                                        const std::string& url,
                                                                        DownloadPathBlock callback) {
    if (!isPlainFileName(fileName)) {
        LOG_ERROR("download of {} refused: \"{}\" is not a plain file name", url, fileName);
        os::dispatch_main([callback = std::move(callback), owner = RequestOwner::now()] {
            if (callback && owner.stillWanted()) {
                callback(std::nullopt);
            }
        });
        return;
    }
    LocalImageHelper::createUploadFileInDocument();
    download(url, LocalImageHelper::getFinalPath_With(fileName),
             [callback = std::move(callback)](const std::optional<std::string>& saved) {
                 if (callback) {
                     callback(saved);
                 }
             });
}

// Fetches into memory instead of to a file, because the picture is turned upright and saved anew.
// What lands in the folder is the saved image, not the bytes the server sent.
void HttpConnctionManager::downloadPictureFiel(const std::string& url) {
    const std::weak_ptr<HttpConnctionManagerDelegate> delegate = delegate_;
    LocalImageHelper::createUploadFileInDocument();
    // The picture is decoded and saved on the processing queue; the delegate hears of it on the main loop.
    net::HttpRequest request = net::HttpRequest::get(url);
    request.timeoutSeconds = timeoutInterval_;
    // No clean-up is given here, unlike in download(): no name is claimed before the reply
    // arrives.
    const auto running = clients_->forTheAccount.take();
    const auto id = clients_->direct->send(
        std::move(request),
        [delegate, owner = RequestOwner::now(), running](const net::HttpResponse& response) {
            // Stays empty when the request failed or the body is not a picture that can be
            // decoded. Both cases reach the delegate as the same failure, without a reason.
            std::optional<std::string> saved;
            if (response.succeeded()) {
                // The view points into the response body without copying it, so decoding has to
                // finish inside this handler.
                const auto decoded = img::decode(
                    {reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size()});
                if (decoded) {
                    // Turning the pixels by the stored orientation before saving means the saved
                    // picture does not depend on that mark being kept.
                    saved = LocalImageHelper::saveImage(img::upright(decoded->bitmap, decoded->orientation));
                }
            }
            // The owner is checked on the main loop, just before the delegate call, so an account
            // change during decoding is noticed too. saved and owner are copied because this block
            // outlives the handler.
            os::dispatch_main([delegate, saved, owner] {
                if (!owner.stillWanted()) {
                    return;
                }
                callDelegate(delegate, [&](HttpConnctionManagerDelegate& receiver) {
                    if (saved) {
                        receiver.downloadPictureFileSucceed(*saved);
                    } else {
                        receiver.downloadPictureFileFailed();
                    }
                });
            });
        },
        net::CompletionTarget::queue(*clients_->processing));
    AccountRequests::sent(running, *clients_->direct, id);
}

// Works as a cache keyed by address: the same url gives the same target, and a copy that holds
// bytes is returned without a request. The block is called only with a path; when the download
// fails it is not called, so a caller must not wait on it.
void HttpConnctionManager::downloadPictureFiel_successedBlock(const std::string& url,
                                                              DownloadDictionaryBlock callback) {
    LocalImageHelper::createUploadFileInDocument();
    const std::string target = LocalImageHelper::getFinalPathForAddress(url);
    // A download only ever lands complete (renamed from its temporary file) and never empty, so a copy
    // there with bytes is whole.
    if (transfersHoldsBytes(target)) {
        // A copy found on disk is also answered through the main queue and not from inside this
        // call, so the block runs in the same place as after a download.
        os::dispatch_main([callback = std::move(callback), target, owner = RequestOwner::now()] {
            if (callback && owner.stillWanted()) {
                callback(nlohmann::json{{"path", target}});
            }
        });
        return;
    }
    download(url, target, [callback = std::move(callback)](const std::optional<std::string>& saved) {
        if (saved && callback) {
            callback(nlohmann::json{{"path", *saved}});
        }
    });
}

// ---- File types and image request headers ----

std::optional<std::string> HttpConnctionManager::mimeTypeForFileAtPath(const std::filesystem::path& path) {
    // A missing file gives no type at all, which differs from the octet-stream given to an
    // existing file of unknown kind. Callers can tell the two apart.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    // Only the last extension counts, with its dot removed and in lower case. "photo.JPG" becomes
    // "jpg" and gives image/jpeg; "a.tar.gz" becomes "gz", which is not in the table, and gives
    // octet-stream. A name like ".profile" has no extension and ends the same way.
    std::string extension = path.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    for (char& c : extension) {
        // tolower is undefined for negative values, and a plain char from a non-ASCII name can be
        // negative, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const MimeEntry& entry : kMimeTypes) {
        if (entry.extension == extension) {
            return std::string(entry.type);
        }
    }
    return std::string(kOctetStream);
}

// Fills in only what the caller left empty and changes the two strings in place. The name is taken
// from the path without looking at the disk, but the type needs the file: if it is missing,
// contentType stays empty.
void HttpConnctionManager::transferWithFileName_andContentType_filePath(std::string& fileName,
                                                                        std::string& contentType,
                                                                        const std::filesystem::path& path) {
    if (fileName.empty()) {
        fileName = path.filename().string();
    }
    if (contentType.empty()) {
        contentType = mimeTypeForFileAtPath(path).value_or(std::string());
    }
}

// Both values are read anew at each call. Headers kept by a caller go on naming the old session
// after another login, so ask for them again for each request.
net::HttpHeaders HttpConnctionManager::imageRequestHeaders() {
    return net::HttpHeaders{{"sessionid", ChatServiceUtil::sessionId()},
                            {"userid", ChatServiceUtil::userIdForChat()}};
}

}  // namespace lumesca
