/*
 * Offers the application one object for its server traffic: general request primitives at the top
 * and below them a long list of named commands, each taking its values and a success and failure
 * callback. The primitives and runCommand return an operation that cancelAllReq() can use; the
 * named commands return nothing, so their result is known only through the callbacks or, for some
 * transfers, the delegate. Underneath, requests are sent with a Pending record that says how to
 * decode the reply and which expiry rule applies, decoded off the main thread and delivered on it.
 * Timeout, network type and delegate are the state the caller can change, and the timeout applies
 * to requests sent after the change. Many commands take several texts in a row, so argument order
 * is part of their contract and the compiler will not check it.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"
#include "api/CommandRow.h"
#include "api/ReplyDecoder.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/Reachability.h"

namespace net {
class HttpClient;
// Named only through std::shared_ptr here, so a forward declaration is enough and includers do not
// need the transport's header.
class Transport;
}  // namespace net

namespace lumesca {

// Held only as a std::weak_ptr, which works with an incomplete type; a class that implements the
// delegate has to include its own header.
class HttpConnctionManagerDelegate;
// Enough for the shared pointer and the reference parameter below; the functions that use it live
// in the .cpp file.
class SessionExpiry;

// The one object through which every feature talks to the servers.
//
// Each request carries its own absolute URL: a URL text that is not absolute resolves below the terminal
// gateway's "/Tarnwell/api/terminal/" folder (see ApiEndpoints::resolve), and nothing a request does changes
// where a later one goes. Every request sends "Accept: application/json", verifies HTTPS certificates, and
// the queued ones run at most 10 at once. Replies are decrypted and decoded on a processing queue; every
// callback and delegate call runs on the main loop. A reply belongs to the account it was asked for: once
// that account has left (AccountScope), its callbacks hear nothing, success or failure alike.
//
// Call it from the main thread.
class HttpConnctionManager {
  public:
    using DownloadPathBlock = std::function<void(const std::optional<std::string>& localPath)>;
    using DownloadDictionaryBlock = std::function<void(const nlohmann::json& dictionary)>;

    // Builds the instance at the first call and returns the same one until a testing call drops
    // it. Ask again after useTransportForTesting() or resetForTesting() and do not keep the
    // reference across them, since the object behind it is destroyed.
    static HttpConnctionManager& sharedInstance();
    // The next sharedInstance() sends through `transport` (a RecordingTransport, say); nothing goes back to
    // libcurl. Drops the current instance, cancelling what it still runs.
    static void useTransportForTesting(std::shared_ptr<net::Transport> transport);
    // Drops the current instance; the next one is built anew (over libcurl, reading LUMESCA_CA_FILE again).
    static void resetForTesting();

    // checkNetConnected() registers an observer that holds this object's address. Deleting the
    // copy operations also keeps the compiler from generating move operations, so that address
    // stays right for as long as the object lives.
    HttpConnctionManager(const HttpConnctionManager&) = delete;
    HttpConnctionManager& operator=(const HttpConnctionManager&) = delete;
    // Defined in the .cpp file, where Clients is complete; a destructor written inline here would
    // not compile for files that see only the forward declaration.
    ~HttpConnctionManager();

    // ---- Request primitives ----

    // Signed form POST; "ret" -500 or -1001 ends the session instead of calling back. `sessionToken`: the
    // session the request is sent in, when the caller has just read it; else it is read as the request goes.
    ApiOperationPtr startNormalPostWith_paragram_successedBlock_failedBolck(
        std::string_view url, const ApiFields& fields, SuccessBlock success, FailedBlock failure,
        std::optional<std::string> sessionToken = std::nullopt);
    // Unsigned form POST; "result" -10000 ends the session instead of calling back.
    ApiOperationPtr startNormalPostWithNoSig_paragram_successedBlock_failedBolck(std::string_view url,
                                                                                 const ApiFields& fields,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure);
    // Unsigned form POST to the URL exactly as given, with the "result" check.
    ApiOperationPtr startOLPostWith_paragram_successedBlock_failedBolck(std::string_view absoluteUrl,
                                                                        const ApiFields& fields,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure);
    // startOLPostWith_paragram_successedBlock_failedBolck forwards to this one, so both have the
    // same behaviour, and a change here changes both. The URL is not resolved below the gateway's
    // folder, so it must be complete.
    ApiOperationPtr POSTWithAbsoluteUrl_parameters_success_failure(std::string_view absoluteUrl,
                                                                   const ApiFields& fields,
                                                                   SuccessBlock success, FailedBlock failure);
    // GETs outside the queue, replies parsed as plain JSON, no session check. The first percent-escapes the
    // URL text; the second sends it as given. The middle argument is not used.
    ApiOperationPtr startNormalGetWith_paragram_successedBlock_failedBolck(std::string_view url,
                                                                           const nlohmann::json& unused,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure);
    // The App Store lookup takes this road. Choose it for a URL that is already percent-escaped,
    // since the other GET would put the text through the escaping again. The JSON argument has to
    // be given but may be nullptr.
    ApiOperationPtr startGetWith_paragram_successedBlock_failedBolck(std::string_view url,
                                                                     const nlohmann::json& unused,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure);

    // Signed multipart POSTs: one text part per field and, when bytes are given, the file part
    // "fileupload" as "pic.jpg" "image/jpg", "voice.spx" "image/jpg" or "video.mp4" "video/mp4". The reply
    // must be encrypted: an unencrypted one gives the success callback nothing. No session check; a failure
    // reports no operation.
    void startMulitDataPost_postFile_paragram_successedBlock_failedBolck(std::string_view url,
                                                                         std::optional<std::string> file,
                                                                         const ApiFields& fields,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure);
    // Takes the same arguments as the picture upload, and only the label of the file part differs,
    // so calling the wrong one of the three compiles and sends the bytes under another name. The
    // file is taken by value; move it in to avoid copying a whole recording.
    void startVoiceMulitDataPost_postFile_paragram_successedBlock_failedBolck(std::string_view url,
                                                                              std::optional<std::string> file,
                                                                              const ApiFields& fields,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure);
    // Returns nothing, like the two uploads before it, and runCommand therefore gives null for
    // these primitives. A caller cannot cancel such an upload through cancelAllReq().
    void startVideoMulitDataPost_postFile_paragram_successedBlock_failedBolck(std::string_view url,
                                                                              std::optional<std::string> file,
                                                                              const ApiFields& fields,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure);

    // Runs one command row with the operation's arguments. `file` feeds the upload primitives; `callersUrl`
    // the rows whose URL the caller gives.
    ApiOperationPtr runCommand(const CommandRow& row, const CommandArguments& arguments, SuccessBlock success,
                               FailedBlock failure, std::optional<std::string> file = std::nullopt,
                               std::string_view callersUrl = {});

    // How long a request may take, connecting included, for the requests made from now on (60 s at first).
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    // In seconds. send() reads it once per request, so it tells what the next request will get and
    // not what those under way were given.
    double timeoutInterval() const { return timeoutInterval_; }

    // ---- Session, cancelling, network type, store lookups, raw scans ----

    // Posts `TOKEN_OUTDATE`.
    static void logoutForTokenOutdate();
    // Cancels the operation if it has not completed.
    void cancelAllReq(const ApiOperationPtr& operation);
    // Starts following the network state; netType() then tells "WiFi", the radio technology or "没有网络".
    void checkNetConnected();
    // Public although checkNetConnected() normally wires it up: it is called once with the current
    // state and then by the observer. Calling it directly only rewrites netType_; it does not
    // start or stop the observation.
    void reachabilityChanged(const net::NetworkState& state);
    // Empty until the first state has been reported, so a caller that never ran
    // checkNetConnected() gets nothing, which is different from the text for no network. The
    // result is a copy and does not follow later changes.
    std::optional<std::string> netType() const { return netType_; }

    // The App Store lookup of this application, and of any id. A failed lookup reports nothing.
    void checkVersion_failedBolck(SuccessBlock success, FailedBlock failure);
    // The failure argument is accepted but not used. A caller that shows a waiting state must not
    // count on either callback to end it, because a failed lookup is silent.
    void getInfoWithAPPId_successedBlock_failedBolck(std::string_view appId, SuccessBlock success,
                                                     FailedBlock failure);

    // The quoted value that starts 3 characters after the key; nothing when the text ends first.
    static std::optional<std::string> valueForKey_Response(std::string_view key, std::string_view text);
    // `length` characters starting 2 after the key.
    static std::optional<std::string> valueForKey_Valuelen_Response(std::string_view key, std::size_t length,
                                                                    std::string_view text);
    // "<terminal gateway>/Tarnwell/api/terminalClient/" and the command, unescaped.
    static std::string newUrlWithCommandType(std::string_view command);

    // ---- Uploads and downloads ----

    // Not retained: the last screen that set itself.
    void setDelegate(std::weak_ptr<HttpConnctionManagerDelegate> delegate) {
        // Replaces the previous delegate without telling it. If screen A sets itself and then
        // screen B, only B is known; once B is destroyed the pointer is expired and A does not
        // come back by itself. It must be locked before each use.
        delegate_ = std::move(delegate);
    }

    // "sendMessageAttachment" to the gateway with the file at the path; results go to the delegate, which
    // hears a failure when the file cannot be read.
    void uploadFile_withIsPicType(const std::filesystem::path& filePath, bool isPicture);
    // Unsigned multipart to the file host's "/attachment/upload", file part "file". Missing bytes fail.
    void uploadFile_withIsPicType_successedBlock_failedBolck(std::optional<std::string> file, bool isPicture,
                                                             SuccessBlock success, FailedBlock failure);
    // Downloads into the stored-file folder under a time name. Only a 2xx reply is kept, written to a
    // temporary file and renamed.
    void downloadAudioFiel(const std::string& url);
    // The file name comes first and the URL second, both as std::string, so exchanged arguments
    // compile. The callback receives an optional path and has to test it before opening anything.
    void downloadAudioFile_url_downFileSuccessedBlock(const std::string& fileName, const std::string& url,
                                                      DownloadPathBlock callback);
    // Takes no callback, unlike the variant with _successedBlock, so the caller has no function of
    // its own that hears when the picture is there.
    void downloadPictureFiel(const std::string& url);
    // Downloads into the stored-file folder under the address's own name (LocalImageHelper::
    // getFinalPathForAddress) and answers {"path": <file>} on the main loop, at once and without a request
    // when that copy is already there. A failure answers nothing.
    void downloadPictureFiel_successedBlock(const std::string& url, DownloadDictionaryBlock callback);

    // The MIME type of the path's extension, "application/octet-stream" for an unknown one; nothing when
    // no file is there.
    static std::optional<std::string> mimeTypeForFileAtPath(const std::filesystem::path& path);
    // Fills an empty file name with the path's last component and an empty content type with its MIME type.
    static void transferWithFileName_andContentType_filePath(std::string& fileName, std::string& contentType,
                                                             const std::filesystem::path& path);
    // "sessionid" and "userid" of the chat session, sent with every remote image request.
    static net::HttpHeaders imageRequestHeaders();

    // ---- Home-school and office messages ----

    void getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, SuccessBlock success,
        FailedBlock failure);
    // The parameters of getMessageList with childrenId added after smsMessageType. The first five
    // texts keep their places, so a call can be turned from one into the other by adding or
    // dropping that one argument.
    void getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure);
    // Has exactly the parameter list of getParentMessageList, so a mix-up between the two gives no
    // compiler error; only the name decides which list is asked for.
    void getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure);
    // Takes nothing but the callbacks. Another method further down,
    // getSubjectListWithSuccessedBlock_failedBolck, has a similar name and the same parameters, so
    // look at the full name before replacing one with the other.
    void getSubjectList_failedBolck(SuccessBlock success, FailedBlock failure);
    // The order is message type, classroom ids, user ids, subject, content, picture URLs, voice
    // URL and timing, then the number voicenum, the vote text and the number issendself. Ids and
    // URLs in the plural are one text each, already joined by the caller. issendself is an int and
    // not a bool, and none of the texts can be left out: an unused one is given as an empty text.
    void
    sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& classroomIds, const std::string& userIds,
        const std::string& subjectId, const std::string& messageContent, const std::string& picUrls,
        const std::string& voiceUrl, const std::string& timing, std::int64_t voicenum,
        const std::string& voteJson, int issendself, SuccessBlock success, FailedBlock failure);
    // Longer than the classroom variant and not interchangeable with it: groups, users and user
    // groups take five texts before the content, and there is no subject. voicenum is the eleventh
    // argument here and the ninth there, and the text after it is msgId where the other has
    // voteJson. groupIds and groupTypes describe the same groups in two separate texts, as do
    // userGroupIds and userGroupTypes, so keep each pair in step.
    void
    sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& groupIds, const std::string& groupTypes,
        const std::string& userIds, const std::string& userGroupIds, const std::string& userGroupTypes,
        const std::string& messageContent, const std::string& picUrls, const std::string& voiceUrl,
        const std::string& timing, std::int64_t voicenum, const std::string& msgId, int issendself,
        SuccessBlock success, FailedBlock failure);
    // Message id, type, then smsMessageType. getMessageNewDetail takes the identical list, so the
    // compiler accepts one for the other.
    void getMessageDetail_type_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                       const std::string& type,
                                                                       const std::string& smsMessageType,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure);
    // Adds the child's id as the fourth text after the three of getMessageDetail. It is a plain
    // std::string, so there is no way to say "no child" other than an empty text.
    void getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& messageId, const std::string& type, const std::string& smsMessageType,
        const std::string& childrenId, SuccessBlock success, FailedBlock failure);
    // Differs from getMessageDetail in the name only as far as a caller can see; code that
    // switches between the two keeps its arguments as they are.
    void getMessageNewDetail_type_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                          const std::string& type,
                                                                          const std::string& smsMessageType,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure);
    // The same four texts as getParentMessageDetail, in the same order. With the office list above
    // it follows the pattern that the parent and office variants carry childrenId and the general
    // one does not.
    void getOfficeMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& messageId, const std::string& type, const std::string& smsMessageType,
        const std::string& childrenId, SuccessBlock success, FailedBlock failure);
    // The first of three queries that take only the message id; the others are
    // getMessageUnreadList and getMessageUnRePlyList. They are told apart by name alone.
    void getMessageStutasList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                       FailedBlock failure);
    // The message comes first and the receiver second. Only one receiver text is taken, and both
    // ids are plain texts, so an exchange of the two goes unnoticed until the server answers.
    void resendmessage_ReceiverId_successBlock_failedBolck(const std::string& messageId,
                                                           const std::string& receiverId,
                                                           SuccessBlock success, FailedBlock failure);
    // Here the second text is called messageType, while the detail queries call their second text
    // type; in both, smsMessageType is the third.
    void deleteMessage_messageType_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                           const std::string& messageType,
                                                                           const std::string& smsMessageType,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure);
    // Do not confuse this with getMessageUnRePlyList just below: the names differ in a few letters
    // and the parameters not at all.
    void getMessageUnreadList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                       FailedBlock failure);
    void getMessageUnRePlyList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                        FailedBlock failure);
    // Both this and messageReplied take the message id and then userChildrenId. They report
    // different things with the same arguments, so a wrong choice is not caught at compile time.
    void messageRead_userChildrenId_successBlock_failedBolck(const std::string& messageId,
                                                             const std::string& userChildrenId,
                                                             SuccessBlock success, FailedBlock failure);
    // Keeps the argument order of messageRead, so the two can be called one after the other with
    // the same pair of values.
    void messageReplied_userChildrenId_successBlock_failedBolck(const std::string& messageId,
                                                                const std::string& userChildrenId,
                                                                SuccessBlock success, FailedBlock failure);
    // The vote option stands between the message and the child. All three are texts; an option
    // held as a number has to be converted by the caller.
    void sendVote_voteOption_childrenId_successBlock_failedBolck(const std::string& messageId,
                                                                 const std::string& voteOption,
                                                                 const std::string& childrenId,
                                                                 SuccessBlock success, FailedBlock failure);
    // Has the same parameters as getOfficeGroupInfo, which follows, so the choice between the
    // home-school and the office groups lies in the name.
    void getHomeSchoolGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure);
    void getOfficeGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure);
    // Takes the picture's bytes, not a path, and takes them by value: pass std::move(bytes) when
    // the caller no longer needs them. To start from a path there is uploadFile_withIsPicType,
    // which reports to the delegate instead of callbacks.
    void sendMessageAttachment_successedBlock_failedBolck(std::optional<std::string> picture,
                                                          SuccessBlock success, FailedBlock failure);
    // The voice counterpart of sendMessageAttachment with the same parameter types. The bytes are
    // not inspected by the signature, so a picture handed in here would be accepted by the
    // compiler.
    void sendVoiceMessageAttachment_successedBlock_failedBolck(std::optional<std::string> voice,
                                                               SuccessBlock success, FailedBlock failure);
    void getRollAds_successBlock_failedBolck(const std::string& radsType, SuccessBlock success,
                                             FailedBlock failure);
    void getTopic_failedBolck(SuccessBlock success, FailedBlock failure);
    // Message type first, student second. getTodayMessage takes the same two in the same order,
    // which makes the pair easy to swap by mistake and easy to call side by side on purpose.
    void getTheLatestOneMessage_studentId_successBlock_failedBolck(const std::string& smsMessageType,
                                                                   const std::string& studentId,
                                                                   SuccessBlock success, FailedBlock failure);
    void getTodayMessage_studentId_successBlock_failedBolck(const std::string& smsMessageType,
                                                            const std::string& studentId,
                                                            SuccessBlock success, FailedBlock failure);

    // ---- Class-space discussion, contacts, SMS codes, version, articles, call report ----

    // A null `msgId` asks for the first page ("0").
    void getCVClassSpaceList_msgId_successBlock_failedBolck(const std::string& classId,
                                                            const std::optional<std::string>& msgId,
                                                            SuccessBlock success, FailedBlock failure);
    // msgId is optional while discussId is not. std::nullopt and an empty text are two different
    // values here, so do not turn an absent id into "" on the way.
    void GetCVDiscussCommentList_msgId_successBlock_failedBolck(const std::string& discussId,
                                                                const std::optional<std::string>& msgId,
                                                                SuccessBlock success, FailedBlock failure);
    // Takes the arguments of GetCVDiscussCommentList in the same order. The first id names a
    // discussion in both, where getCVClassSpaceList begins with a class id.
    void GetCVDiscussForwardList_msgId_successBlock_failedBolck(const std::string& discussId,
                                                                const std::optional<std::string>& msgId,
                                                                SuccessBlock success, FailedBlock failure);
    // Five texts in a row: class, text, image path, user name, oid. The image is given as a path
    // text, not as bytes; sending the bytes themselves is the job of uploadCVPicFile.
    void AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
        const std::string& classId, const std::string& text, const std::string& imgPath,
        const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure);
    // Looks like AddCVDiscuss but has the forward flag where that one has the image path, so five
    // texts meant for one are accepted by the other. The flag is a text and not a bool.
    void AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
        const std::string& classId, const std::string& text, const std::string& forwardFlag,
        const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure);
    // Multipart on the class-space host, without session check; missing bytes fail.
    void uploadCVPicFile_withClassId_successedBlock_failedBolck(std::optional<std::string> picture,
                                                                const std::string& classId,
                                                                SuccessBlock success, FailedBlock failure);
    // The class id is the last of the four texts here, while it directly follows the bytes in
    // uploadCVPicFile. Copying a picture call and extending it at the end would therefore put the
    // class id in the place of the file name.
    void uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
        std::optional<std::string> voice, const std::string& fileName, const std::string& userName,
        const std::string& oId, const std::string& classId, SuccessBlock success, FailedBlock failure);
    // The type is a text that follows the discussion id. There is no separate method for the
    // opposite action beside it, so the two values cannot be told apart by method name, only by
    // what is passed.
    void PraiseCVDiscuss_Type_successBlock_failedBolck(const std::string& discussId, const std::string& type,
                                                       SuccessBlock success, FailedBlock failure);
    void DeleteCVDiscuss_successBlock_failedBolck(const std::string& discussId, SuccessBlock success,
                                                  FailedBlock failure);
    void getCVContacts_failedBolck(SuccessBlock success, FailedBlock failure);
    // The contact's `m_strId` ("<app code>_<user id>") and `m_strType`.
    void inviteContact_successedBlock_failedBolck(const std::string& contactId,
                                                  const std::string& contactType, SuccessBlock success,
                                                  FailedBlock failure);
    // Records with "userid" and "usertype", sent as `memberlist[][userid]` and `memberlist[][usertype]`
    // pairs.
    void inviteContacts_successedBlock_failedBolck(const nlohmann::json& memberlist, SuccessBlock success,
                                                   FailedBlock failure);
    // The group name comes first and the ids second. groupIds is one text for several ids; the
    // signature does not say how they are joined, so follow the existing callers.
    void tempGroupCreate_withGroupIds_successedBlock_failedBolck(const std::string& groupName,
                                                                 const std::string& groupIds,
                                                                 SuccessBlock success, FailedBlock failure);
    // Account first, then the kind of code. checkSMSCode, further down, has the code between those
    // two, so the kind is the second text here and the third one there.
    void sendVerifyCode_sendType_successedBlock_failedBolck(const std::string& account,
                                                            const std::string& smsType, SuccessBlock success,
                                                            FailedBlock failure);
    void openLattice_failedBolck(SuccessBlock success, FailedBlock failure);
    // Spelled almost like checkVersion_failedBolck, which asks the App Store for the id in Config.
    // Look at the whole name when searching for callers of either.
    void checkVersionSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // Page size before page number, both std::int64_t, so the second page of twenty is (20, 2).
    // The reverse order, as used by getrequestlistWithPage_pageSize, compiles here and would ask
    // for page 20 with two entries.
    void gettopicinfolist_withPages_successedBlock_failedBolck(std::int64_t pageSize, std::int64_t pages,
                                                               SuccessBlock success, FailedBlock failure);
    // The article id is a text. Nothing is returned to the caller directly, and the detail arrives
    // only in the success callback.
    void getinfodetail_successedBlock_failedBolck(const std::string& articleId, SuccessBlock success,
                                                  FailedBlock failure);
    // Reports the call placed from the contacts, when the stored call id, type and number allow it.
    void makeCallTrusted_failedBolck(SuccessBlock success, FailedBlock failure);
    // "<md5 hex of prefix and seconds>|<seconds>", lower case.
    static std::string articleToken(std::uint64_t seconds);

    // ---- Login and registration ----

    void verifyLoginAccount_successedBlock_failedBolck(const std::string& account, SuccessBlock success,
                                                       FailedBlock failure);
    // `pwdCode` comes protected: the upper-case MD5 of the password, or the 3DES of the SMS code.
    void loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
        const std::string& account, const std::string& pwdCode, const std::string& loginType,
        const std::string& userType, SuccessBlock success, FailedBlock failure);
    // Telephone, code, password. Nothing here says that the password is to be prepared in advance,
    // unlike pwdCode of the login above, so do not carry that rule over without looking at the
    // definition.
    void registerNewWithTel_code_password_successedBlock_failedBolck(const std::string& tel,
                                                                     const std::string& code,
                                                                     const std::string& password,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure);
    // Ends in failedBlock, whereas many neighbours end in failedBolck. Both spellings are in use
    // as real names, so copy the name exactly; correcting one means changing its definition and
    // its callers with it.
    void verifyClassCode_successedBlock_failedBlock(const std::string& classCode, SuccessBlock success,
                                                    FailedBlock failure);
    // Type first and grade second, although only the grade is mentioned in the name after the
    // method's first word.
    void getItemInfoList_Grade_successedBlock_failedBlock(const std::string& type, const std::string& grade,
                                                          SuccessBlock success, FailedBlock failure);
    // The school id is the only input, and the one call is named for both grades and classes, so a
    // caller does not ask for each grade separately.
    void queryGradeAndClassWithSchool_id_successedBlock_failedBolck(const std::string& schoolId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Name, item id, type, class id, telephone. This variant takes no password;
    // registerInfo_ItemId_Password further down has one, placed third.
    void registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
        const std::string& name, const std::string& itemId, const std::string& type,
        const std::string& classId, const std::string& tel, SuccessBlock success, FailedBlock failure);
    // Telephone, phone, code, class id. verifyCode_Tel_Phone_ClassId takes the same four values
    // with the code first, and verifyPhone_Code_Type_Class has the code second and a type in place
    // of the phone. All are four texts, so a call moved between them has to be reordered by hand.
    void verifySecondParentCodeWithTel_phone_code_classid_successedBlock_failedBolck(
        const std::string& tel, const std::string& phone, const std::string& code, const std::string& classId,
        SuccessBlock success, FailedBlock failure);
    // The five texts of registerInfoNew followed by a second number, phone. It shares its count of
    // six texts with registerInfo_ItemId_Password, where the third is a password and not the type,
    // so one call mistaken for the other compiles and sends a password in another field.
    void registerSecondParentWithName_itemid_type_classid_tel_phone_successedBlock_failedBolck(
        const std::string& name, const std::string& itemId, const std::string& type,
        const std::string& classId, const std::string& tel, const std::string& phone, SuccessBlock success,
        FailedBlock failure);
    // Takes no class id, so the caller has no say here in which class is meant.
    void getClassStatus_failedBolck(SuccessBlock success, FailedBlock failure);
    void getCorvathCityWithsuccessBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // The city's id comes first and then the free text info. Exchanged, the two would still
    // compile.
    void getSchoolListWithCityID_Info_successBlock_failedBolck(const std::string& cityId,
                                                               const std::string& info, SuccessBlock success,
                                                               FailedBlock failure);
    // Seven texts that run from the large to the small: city, school, grade, class, then
    // relationship, the child's name and the phone. The first five are ids and the last two are
    // not, which helps when checking a call.
    void
    openEducationWithCityid_Schoolid_Gradeid_Classid_Relationshipid_Childname_Phone_successBlock_failedBolck(
        const std::string& cityId, const std::string& schoolId, const std::string& gradeId,
        const std::string& classId, const std::string& relationshipId, const std::string& childName,
        const std::string& phone, SuccessBlock success, FailedBlock failure);
    // One phone number as text. Keep it a text on the way here, since a number type would lose a
    // leading zero or a plus sign.
    void JudgePhoneStringWithPhoneNum_successBlock_failedBolck(const std::string& phone, SuccessBlock success,
                                                               FailedBlock failure);
    // Telephone, code, type, class id. The name begins with Phone, but the parameter is called
    // tel; there is no second number, unlike the two second-parent checks.
    void verifyPhone_Code_Type_Class_successedBlock_failedBlock(const std::string& tel,
                                                                const std::string& code,
                                                                const std::string& type,
                                                                const std::string& classId,
                                                                SuccessBlock success, FailedBlock failure);
    // The password is the third of six texts, between the item id and the type. When extending a
    // call of registerInfoNew, insert it there and do not add it at the end.
    void registerInfo_ItemId_Password_Type_ClassId_Tel_successedBlock_failedBlock(
        const std::string& name, const std::string& itemId, const std::string& password,
        const std::string& type, const std::string& classId, const std::string& tel, SuccessBlock success,
        FailedBlock failure);
    // Begins with the code, then both numbers, then the class. verifySecondParentCode lists the
    // same four as telephone, phone, code, class, so the arguments cannot be copied from one call
    // to the other.
    void verifyCode_Tel_Phone_ClassId_successedBlock_failedBlock(const std::string& code,
                                                                 const std::string& tel,
                                                                 const std::string& phone,
                                                                 const std::string& classId,
                                                                 SuccessBlock success, FailedBlock failure);
    // The single text is the telephone number used to register; nothing else identifies the person
    // in this call.
    void getExveInfo_successedBlock_failedBlock(const std::string& registTel, SuccessBlock success,
                                                FailedBlock failure);
    // Telephone first, student second, both texts. An id in place of the number would pass the
    // compiler.
    void attenQel_StudentId_successedBlock_failedBlock(const std::string& tel, const std::string& studentId,
                                                       SuccessBlock success, FailedBlock failure);

    // ---- Account and password ----

    void modifyPassword_oldPwd_successedBlock_failedBolck(const std::string& newPassword,
                                                          const std::string& oldPwd, SuccessBlock success,
                                                          FailedBlock failure);
    // `userType` is the verified account's type when the caller knows it; without one, "1" when the last
    // login stored on the device was a teacher's and "3" otherwise.
    void newResetPassword_account_password_successedBlock_failedBolck(
        const std::string& smsCode, const std::string& account, const std::string& password,
        SuccessBlock success, FailedBlock failure, const std::optional<std::string>& userType = std::nullopt);
    // The texts come as SMS code, account, password, the same order as in newResetPassword and
    // registerAccount. checkSMSCode starts with the account instead, so the first two are
    // exchanged between those calls. The failure label in the name is mfailedBolck.
    void unRegisterAndRecordPasswordByHeadmaster_account_pwd_successedBlock_mfailedBolck(
        const std::string& smsCode, const std::string& account, const std::string& pwd, SuccessBlock success,
        FailedBlock failure);
    // The nickname is not sent.
    void registerAccount_account_pwd_nickName_successBlock_mfailedBlock(
        const std::string& smsCode, const std::string& account, const std::string& pwd,
        const std::string& nickName, SuccessBlock success, FailedBlock failure);
    // The picture comes first and is optional; the nickname is a plain text and always has to be
    // given. For a change of sex, birthday or mail as well, updateUserInfo takes the same first
    // two arguments and three more texts.
    void modifyNameAndHeadImage_nickName_successBlock_mfailedBlock(std::optional<std::string> picture,
                                                                   const std::string& nickName,
                                                                   SuccessBlock success, FailedBlock failure);
    // The App Store lookup of this application; a failed lookup reports nothing.
    void newCheckVersion_failedBolck(SuccessBlock success, FailedBlock failure);

    // ---- Schools, classrooms, friends and the user's record ----

    void getJoinedClassroomList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Joined friends, without any argument to narrow them. getFriendList is another method and
    // takes a list of users.
    void getJoinedFriendList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Runs before a login: its `extend` carries an empty token.
    void checkSMSCode_smsCode_smsType_successedBlock_failedBolck(const std::string& account,
                                                                 const std::string& smsCode,
                                                                 const std::string& smsType,
                                                                 SuccessBlock success, FailedBlock failure);
    // Asks for the user named by the argument, so the caller gives the id even when it wants its
    // own record.
    void getPersonalInfo_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                                    FailedBlock failure);
    // Picture, nickname, sex, birthday, mail. Sex and birthday are texts too, so the caller
    // chooses their format. Only the picture can be absent; an unchanged text field has to be
    // passed as some text.
    void updateUserInfo_userNickName_userSex_userBirthday_userMail_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& nickName, const std::string& sex,
        const std::string& birthday, const std::string& mail, SuccessBlock success, FailedBlock failure);
    // The content is one text prepared by the caller; the signature gives it no structure.
    void sendMachineRecord_successedBlock_failedBolck(const std::string& content, SuccessBlock success,
                                                      FailedBlock failure);
    void newGetSchoolList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Takes only the callbacks, whereas logoutSchool needs the id of the school to leave. The
    // school to join is therefore not something the caller passes here.
    void joinSchool_failedBolck(SuccessBlock success, FailedBlock failure);
    // Leaves the school with the given id. Despite the word logout it takes no session argument;
    // the session's own end is announced through logoutForTokenOutdate().
    void logoutSchool_successedBlock_failedBolck(const std::string& schoolId, SuccessBlock success,
                                                 FailedBlock failure);
    // Starts with a capital letter, unlike newGetSchoolList. Names are case-sensitive, so keep it
    // when searching or calling.
    void NewGetClassListForSchool_successedBlock_failedBolck(const std::string& schoolId,
                                                             SuccessBlock success, FailedBlock failure);
    // Takes a classroom id, and logoutSchool takes a school id; both are plain texts, so the type
    // does not protect against handing over the wrong kind.
    void logoutClass_successedBlock_failedBolck(const std::string& classroomId, SuccessBlock success,
                                                FailedBlock failure);
    // isAutoJoin is a text, so a bool does not convert to it and the caller has to write the value
    // out.
    void setIsOpenAutoJoinPermissions_isAutoJoin_successedBlock_failedBolck(const std::string& classroomId,
                                                                            const std::string& isAutoJoin,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure);
    // The list of waiting applicants for one classroom. An entry's person is what
    // approveJoinClassroom wants as its third argument.
    void classroomWaitAuditList_successedBlock_failedBolck(const std::string& classroomId,
                                                           SuccessBlock success, FailedBlock failure);
    // The decision stands in the middle: classroom, isApprove, person. The two ids lie on either
    // side of it, so check which is which when the call site uses short variable names.
    void approveJoinClassroom_isApprove_applyPersonID_successedBlock_failedBolck(
        const std::string& classroomId, const std::string& isApprove, const std::string& applyPersonId,
        SuccessBlock success, FailedBlock failure);
    // Classroom, reason, person type. The reason is free text and must still be given when the
    // user wrote none; an empty text is the way to say so.
    void applyJoinClassroom_reason_applePersonType_successedBlock_failedBolck(const std::string& classroomId,
                                                                              const std::string& reason,
                                                                              const std::string& personType,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure);
    // The avatar is optional and comes last before the callbacks, not first as in the profile
    // updates. Name and description are plain texts, so a caller that changes only one of them has
    // to pass the other as well.
    void updateClassroomInfo_classroomName_description_classAvatar_successedBlock_failedBolck(
        const std::string& classroomId, const std::string& classroomName, const std::string& description,
        std::optional<std::string> classAvatar, SuccessBlock success, FailedBlock failure);
    // Has the same two texts as invitationJoinClassroom below, classroom id and visit card, so
    // only the name tells an update from an invitation.
    void updateClassroomVisitCard_classVisitCard_successedBlock_failedBolck(const std::string& classroomId,
                                                                            const std::string& visitCard,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure);
    // Takes a visit card like updateClassroomVisitCard and no user id: nothing in the arguments
    // says who is invited apart from what the two texts hold.
    void invitationJoinClassroom_classVisitCard_successedBlock_failedBolck(const std::string& classroomId,
                                                                           const std::string& visitCard,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure);
    // Identical in its parameters to getClassroomMemberList; the difference lies in the word All.
    // Choose deliberately, since the compiler cannot help.
    void getClassroomMemberListAll_successedBlock_failedBolck(const std::string& classroomId,
                                                              SuccessBlock success, FailedBlock failure);
    void getClassroomMemberList_successedBlock_failedBolck(const std::string& classroomId,
                                                           SuccessBlock success, FailedBlock failure);
    // The argument is a list of users in one text, not a user id, though both would be accepted as
    // std::string.
    void getFriendList_successedBlock_failedBolck(const std::string& userList, SuccessBlock success,
                                                  FailedBlock failure);
    // For somebody known by name and phone number. addFriendRegisterUser also takes two texts but
    // expects a friend's id and a reason.
    void invitationFriend_userIphone_successedBlock_failedBolck(const std::string& userName,
                                                                const std::string& userPhone,
                                                                SuccessBlock success, FailedBlock failure);
    // The id first, the reason second. It is the counterpart for people who already have an id.
    void addFriendRegisterUser_applyReason_successedBlock_failedBolck(const std::string& friendId,
                                                                      const std::string& applyReason,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure);
    // Friend id, then the decision as a text. The classroom approval has a third argument for the
    // person; here the friend's id already says it.
    void approveFriendInvitation_isApprove_successedBlock_failedBolck(const std::string& friendId,
                                                                      const std::string& isApprove,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure);
    // One of three ways to delete a friend in this class; the others are deleteFriendList, also
    // with a friendId, and deleteFriendWithId, which takes a userId. They sit in different
    // sections, so do not merge them on the strength of their names.
    void deleteFriend_successedBlock_failedBolck(const std::string& friendId, SuccessBlock success,
                                                 FailedBlock failure);
    void newGetWaitApproveFriendList_failedBolck(SuccessBlock success, FailedBlock failure);
    // The long searches page from the caller's last id with its page size; the short ones ask for the first
    // ten.
    void findFriend_lastClassId_pageSize_successedBlock_failedBolck(const std::string& name,
                                                                    const std::string& lastId,
                                                                    const std::string& pageSize,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Takes the name alone and returns only the first entries. To load more, use the variant with
    // lastId and pageSize, giving it the id of the last entry already held.
    void findFriend_successedBlock_failedBolck(const std::string& name, SuccessBlock success,
                                               FailedBlock failure);
    // The search text, the last id and the page size, all as texts: a size of 10 is written "10".
    // To continue a list, pass the id of its last entry, not a page number.
    void findClassroomByCnoAndName_lastClassId_pageSize_successedBlock_failedBolck(
        const std::string& name, const std::string& lastId, const std::string& pageSize, SuccessBlock success,
        FailedBlock failure);
    // The short form has no way to continue, so a screen that scrolls further has to use the long
    // one from the second request on.
    void findClassroomByCnoAndName_successedBlock_failedBolck(const std::string& name, SuccessBlock success,
                                                              FailedBlock failure);
    // Looks up by id where the neighbours look up by name or number; all of them take a plain text
    // first.
    void findClassroomByClassId_successedBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                                           FailedBlock failure);
    // Has no search text or paging argument, so it cannot be narrowed by the caller.
    void findClassroomList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Class name, school id, then the optional picture. The picture is the third argument, where
    // the profile updates have it first, so the types catch an exchange only when the bytes are
    // not a plain std::string: a text converts to the optional without complaint.
    void createClassroom_schoolId_fileUploadData_successedBlock_failedBolck(
        const std::string& className, const std::string& schoolId, std::optional<std::string> picture,
        SuccessBlock success, FailedBlock failure);
    // Name, region, last id, page size. Compared with the friend and classroom searches the region
    // is an extra second text, which moves the id and the size one place on.
    void searchSchool_schoolRegion_lastSchoolId_pageSize_successedBlock_failedBolck(
        const std::string& schoolName, const std::string& region, const std::string& lastId,
        const std::string& pageSize, SuccessBlock success, FailedBlock failure);
    // The same name and region as the long form, without the cursor; it follows the rule for the
    // short searches given above.
    void searchSchool_schoolRegion_successedBlock_failedBolck(const std::string& schoolName,
                                                              const std::string& region, SuccessBlock success,
                                                              FailedBlock failure);
    // The description is required and the picture optional, in that order. The bytes are taken by
    // value, so move them in when they are not needed afterwards.
    void applyTeacher_fileUploadData_successedBlock_failedBolck(const std::string& description,
                                                                std::optional<std::string> picture,
                                                                SuccessBlock success, FailedBlock failure);
    // The user comes first and the classroom second, the opposite of approveJoinClassroom, which
    // begins with the classroom. Both are texts, so reversed ids compile.
    void kickoffClassroomMember_classroomId_successedBlock_failedBolck(const std::string& userId,
                                                                       const std::string& classroomId,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure);
    void findInterstedClassroomList_failedBolck(SuccessBlock success, FailedBlock failure);

    // ---- Attendance and leave ----

    void getStudentKaoqinByMonth_classId_month_successBlock_failedBolck(const std::string& studentId,
                                                                        const std::string& classId,
                                                                        const std::string& month,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure);
    // Student and class first, then the start and the end date, then the reason. Both dates are
    // texts, and nothing in the types keeps the start before the end.
    void createQingjia_classId_fromDate_toDate_reason_successBlock_failedBolck(
        const std::string& studentId, const std::string& classId, const std::string& fromDate,
        const std::string& toDate, const std::string& reason, SuccessBlock success, FailedBlock failure);
    // Cancels by one date, although the leave was created with two. Student and class are in the
    // same places as in createQingjia.
    void cancelQingjia_classId_date_successBlock_failedBolck(const std::string& studentId,
                                                             const std::string& classId,
                                                             const std::string& date, SuccessBlock success,
                                                             FailedBlock failure);
    // Begins with the class, since it is about a whole class on one day. The monthly query for one
    // student above begins with the student instead.
    void getKaoqinByDate_date_successBlock_failedBolck(const std::string& classId, const std::string& date,
                                                       SuccessBlock success, FailedBlock failure);
    // Class and month. It takes the same types as the daily query, so a full date passed here
    // would compile.
    void getKaoqinByMonth_month_successBlock_failedBolck(const std::string& classId, const std::string& month,
                                                         SuccessBlock success, FailedBlock failure);
    // Shares class and date with getKaoqinByDate but is a separate query for the members; the two
    // can be called with the same arguments.
    void getKaoqinMembers_date_successBlock_failedBolck(const std::string& classId, const std::string& date,
                                                        SuccessBlock success, FailedBlock failure);
    // `fileupload` names a file uploaded before; it goes out as `filename`.
    void createKaoqin_fileupload_displayKqCount_displayKqQj_displayKqQq_date_data_successBlock_failedBolck(
        const std::string& classId, const std::string& fileupload, const std::string& displayKqCount,
        const std::string& displayKqQj, const std::string& displayKqQq, const std::string& date,
        const std::string& data, SuccessBlock success, FailedBlock failure);
    // Not limited to one classroom: there is no id to pass.
    void classroomAddressList_failedBolck(SuccessBlock success, FailedBlock failure);

    // ---- Templates, sign-in, apps and the online-chat host ----

    void templateManageList_templateType_successBlock_failedBolck(const std::string& page,
                                                                  const std::string& templateType,
                                                                  SuccessBlock success, FailedBlock failure);
    // Title, text, type. In the name only the last two are spelled out, and the title is the
    // unnamed first argument, as with other methods here whose first parameter the name leaves
    // out.
    void templateSave_templateText_templateType_successBlock_failedBolck(const std::string& title,
                                                                         const std::string& templateText,
                                                                         const std::string& templateType,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure);
    // The template's id is enough; its type is not asked for, though listing and searching both
    // need one.
    void userTemplateDelete_successBlock_failedBolck(const std::string& templateId, SuccessBlock success,
                                                     FailedBlock failure);
    // Keyword, page, type. The page is the second text here and the first one in
    // templateManageList, because the keyword comes before it.
    void userTemplateSearch_searchPage_templateType_successBlock_failedBolck(const std::string& keyword,
                                                                             const std::string& searchPage,
                                                                             const std::string& templateType,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure);
    // Takes no argument besides the callbacks, so the caller does not say who signs or for which
    // day.
    void userSign_failedBolck(SuccessBlock success, FailedBlock failure);
    // The older login: `pwdCode` goes out as given.
    void startLoginWithAccount_pwdCode_role_successedBlock_failedBolck(const std::string& account,
                                                                       const std::string& pwdCode,
                                                                       const std::string& role,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure);
    // The shortest of three variants with the same first name: this one takes the application type
    // alone and has no paging.
    void applicationRecommendList_successBlock_failedBolck(const std::string& appType, SuccessBlock success,
                                                           FailedBlock failure);
    // Pages by the id of the last entry held. The variant below pages by number with the same
    // parameter types, so a page number given here would be taken as an id.
    void applicationRecommendList_lastDataId_successBlock_failedBolck(const std::string& appType,
                                                                      const std::string& lastDataId,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure);
    // Pages by number. Keep to one of the two paging variants for a given list, since an id and a
    // page number do not continue each other.
    void applicationRecommendList_page_successBlock_failedBolck(const std::string& appType,
                                                                const std::string& page, SuccessBlock success,
                                                                FailedBlock failure);
    // The first argument is not sent.
    void internalAuthorizationInfo_internalAppId_appScope_successBlock_failedBolck(
        const std::string& unused, const std::string& internalAppId, const std::string& appScope,
        SuccessBlock success, FailedBlock failure);
    // Keeps the same layout as internalAuthorizationInfo: the first parameter is named unused and
    // the application's id is the second. Putting the id first would leave internalAppId filled
    // with the wrong value.
    void applicationAuthorization_internalAppId_appApiIds_successBlock_failedBolck(
        const std::string& unused, const std::string& internalAppId, const std::string& appApiIds,
        SuccessBlock success, FailedBlock failure);
    // Takes an application id like companyAppGrant and appDetail. The three have one signature and
    // differ in effect, so the name is the only guard.
    void appSimpleGrant_successBlock_failedBolck(const std::string& appId, SuccessBlock success,
                                                 FailedBlock failure);
    void companyAppGrant_successBlock_failedBolck(const std::string& appId, SuccessBlock success,
                                                  FailedBlock failure);
    void appDetail_successBlock_failedBolck(const std::string& appId, SuccessBlock success,
                                            FailedBlock failure);
    // Application first, phone second, in step with appPurchase, which takes the same two before
    // the code.
    void sendAppVerifyCode_phone_successedBlock_failedBolck(const std::string& appId,
                                                            const std::string& phone, SuccessBlock success,
                                                            FailedBlock failure);
    // Application, phone, SMS code. Use the phone the code was asked for; the three texts are
    // independent arguments, and nothing here ties them together.
    void appPurchase_phone_sms_code_successBlock_failedBolck(const std::string& appId,
                                                             const std::string& phone,
                                                             const std::string& smsCode, SuccessBlock success,
                                                             FailedBlock failure);
    // The type first, then the id of the cause, both as texts even if the caller holds numbers.
    void refreshScore_causeId_successBlock_failedBolck(const std::string& type, const std::string& causeId,
                                                       SuccessBlock success, FailedBlock failure);
    // Posts only `appToken`, unsigned, to the page's URL.
    void postAppHtmlView_token_successBlock_failedBolck(const std::string& url, const std::string& token,
                                                        SuccessBlock success, FailedBlock failure);
    void maybeInterestFriend_failedBolck(SuccessBlock success, FailedBlock failure);
    // Named for a list but takes one friendId text. See deleteFriend and deleteFriendWithId, which
    // are separate methods.
    void deleteFriendList_successBlock_failedBolck(const std::string& friendId, SuccessBlock success,
                                                   FailedBlock failure);
    // Chat type and chat id, the sender's id and name, the contents, the module. The receiver is
    // given only by the chat, and the sender is passed in by the caller, so it has to match the
    // user who is logged in.
    void olSendMsg_chatid_fromUserId_fromUserName_sendContents_module_successBlock_failedBolck(
        const std::string& chatType, const std::string& chatId, const std::string& fromUserId,
        const std::string& fromUserName, const std::string& sendContents, const std::string& module,
        SuccessBlock success, FailedBlock failure);
    // The device number comes first and the user second, though the user is the only one the name
    // spells out.
    void getOLParam_userid_successBlock_failedBolck(const std::string& deviceNo, const std::string& userId,
                                                    SuccessBlock success, FailedBlock failure);
    // A GET of the URL with the parameters appended in their order, each name and value percent-escaped.
    void sendOLGetRequest_parameters_successBlock_failedBolck(const std::string& url,
                                                              const ApiFields& parameters,
                                                              SuccessBlock success, FailedBlock failure);
    // An unsigned POST of the parameters as given to the URL as given.
    void sendOLPostRequest_parameters_successBlock_failedBolck(const std::string& url,
                                                               const ApiFields& parameters,
                                                               SuccessBlock success, FailedBlock failure);

    // ---- Class feed ----

    // A null item id or type asks from the start ("0").
    void getClassSpaceList_itemId_itemType_successBlock_failedBolck(
        const std::string& classId, const std::optional<std::string>& itemId,
        const std::optional<std::string>& itemType, SuccessBlock success, FailedBlock failure);
    // Posts, comments and replies: a null post, user or upload list goes out empty, a null sync flag "0".
    void
    sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
        const std::optional<std::string>& postId, const std::string& classId,
        const std::optional<std::string>& userId, const std::string& type, const std::string& role,
        const std::string& content, const std::optional<std::string>& uploadImage,
        const std::optional<std::string>& photoSync, const std::optional<std::string>& noticSync,
        SuccessBlock success, FailedBlock failure);
    // Type "1" uploads a picture, "2" a voice file; any other type posts the fields without the file.
    // Missing file data fails.
    void sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
        std::optional<std::string> file, const std::string& type, const std::string& classId,
        const std::string& synNotice, SuccessBlock success, FailedBlock failure);
    // The flag praised stands between the post and the class. It is a text, and one method serves
    // both values, so it decides the direction of the change.
    void praisedDynamicMsg_praised_classId_successBlock_failedBolck(const std::string& postId,
                                                                    const std::string& praised,
                                                                    const std::string& classId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Needs the class only, like getTheme. Changing the background takes the picture first and the
    // class second.
    void getBackground_successBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                                FailedBlock failure);
    void getTheme_successBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                           FailedBlock failure);
    // Missing picture data fails.
    void changeBackground_withClassId_successBlock_failedBolck(std::optional<std::string> picture,
                                                               const std::string& classId,
                                                               SuccessBlock success, FailedBlock failure);
    // The type goes with the id: an item id alone does not say what kind of entry is meant, so
    // pass the type that came with the same entry.
    void delDynamics_type_successBlock_failedBolck(const std::string& itemId, const std::string& type,
                                                   SuccessBlock success, FailedBlock failure);
    void addHxxRecord_successBlock_failedBolck(const std::string& itemId, SuccessBlock success,
                                               FailedBlock failure);
    // Post, class, last comment id, page size, all as texts. Two ids stand before the comment's,
    // so the cursor is the third argument and not the second.
    void getCommentList_classId_CommentId_PageSize_successBlock_failedBolck(
        const std::string& postId, const std::string& classId, const std::string& commentId,
        const std::string& pageSize, SuccessBlock success, FailedBlock failure);
    // The bool comes first. A string literal converts to bool and becomes true, so a call with its
    // arguments shifted could be accepted in that place; check that the first one really says
    // whether toId is a group.
    void saveChatRecords_toId_type_time_data_successBlock_failedBolck(
        bool isGroup, const std::string& toId, const std::string& type, const std::string& time,
        const std::string& data, SuccessBlock success, FailedBlock failure);
    // One prepared text; the method offers no separate fields for single operations.
    void saveUserOperations_successBlock_failedBolck(const std::string& data, SuccessBlock success,
                                                     FailedBlock failure);
    void getinfopraiseshare_successedBlock_failedBolck(const std::string& itemId, SuccessBlock success,
                                                       FailedBlock failure);

    // ---- App centre and topic circles ----

    void getMyAppListWithAppType_SuccessBlock_failedBlock(const std::string& type, SuccessBlock success,
                                                          FailedBlock failure);
    // Page, period, user type, pay state. The page is a text and there is no page size, so the
    // caller cannot choose how many entries come back.
    void getAppListNewWithPage_period_user_type_pay_state_successBlock_failedBlock(
        const std::string& page, const std::string& period, const std::string& userType,
        const std::string& payState, SuccessBlock success, FailedBlock failure);
    // Works from the application id like appDetail above, and the two are separate methods in
    // separate sections.
    void getAppDetailWithAppID_successBlock_failedBlock(const std::string& appId, SuccessBlock success,
                                                        FailedBlock failure);
    // Application, type, service, recommendation code. The code is a plain text, so a purchase
    // without one passes an empty text.
    void getCompanyAppGrantWithAppID_Type_serviceID_recommendCode_successBlock_failedBlock(
        const std::string& appId, const std::string& type, const std::string& serviceId,
        const std::string& recommendCode, SuccessBlock success, FailedBlock failure);
    // The application's id and then the source id. Both are texts, and an exchange of them
    // compiles.
    void getAppUrlWithAppID_Source_id_successBlock_failedBlock(const std::string& appId,
                                                               const std::string& sourceId,
                                                               SuccessBlock success, FailedBlock failure);
    // Page size before page, as in the other circle lists. The second page of ten is ("10", "2");
    // the city lists further down use the opposite order.
    void getTopicGroup_Page_successBlock_failedBlock(const std::string& pageSize, const std::string& page,
                                                     SuccessBlock success, FailedBlock failure);
    void getTopicTipWithTopicID_successBlock_failedBlock(const std::string& topicId, SuccessBlock success,
                                                         FailedBlock failure);
    // Six texts: topic, order, label, search, page size, page. Filters that are not in use still
    // need an argument. The last two keep the size-then-page order of getTopicGroup.
    void getTopicListWithTopicID_OrderState_LabelName_Search_PageSize_Page_successBlock_failedBlock(
        const std::string& topicId, const std::string& orderState, const std::string& labelName,
        const std::string& search, const std::string& pageSize, const std::string& page, SuccessBlock success,
        FailedBlock failure);
    // The card's own id, not the topic's; the list method above is the one that takes a topic id.
    void getTopicCardDetailWithCardID_successBlock_failedBlock(const std::string& cardId,
                                                               SuccessBlock success, FailedBlock failure);
    // Card, page size, page. It follows the order of the topic lists, so all that changes between
    // them is what comes before the last two.
    void getTopicCardCommentListWithCardID_PageSize_Page_successBlock_failedBlock(const std::string& cardId,
                                                                                  const std::string& pageSize,
                                                                                  const std::string& page,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure);
    // The images come second and as one text. Uploading bytes is a separate step,
    // sendCircleAttachment, which takes one picture at a time; what goes in here are texts only.
    void pushCardWithTopicId_Images_Titles_Content_successBlock_failedBlock(
        const std::string& topicId, const std::string& images, const std::string& titles,
        const std::string& content, SuccessBlock success, FailedBlock failure);
    // Card first, comment second. The name is spelled with three m's, which a text search for
    // "Comment" alone will still find through its second part only.
    void pushConmmentWithCardID_Comment_successBlock_failedBlock(const std::string& cardId,
                                                                 const std::string& comment,
                                                                 SuccessBlock success, FailedBlock failure);
    // The first argument is the search text, although the name mentions only size and page.
    // Leaving it out would be a compile error, but passing the size first and the page second
    // would not be noticed if a third text followed.
    void getMyCardsWith_PageSize_Page_successBlock_failedBlock(const std::string& search,
                                                               const std::string& pageSize,
                                                               const std::string& page, SuccessBlock success,
                                                               FailedBlock failure);
    // Same arguments as getMyCards, for the cards the user replied to. Keep both in step if the
    // paging of one screen is changed.
    void getMyReplyCardsWith_PageSize_Page_successBlock_failedBlock(const std::string& search,
                                                                    const std::string& pageSize,
                                                                    const std::string& page,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // The card, then the state as text. Like the other praise methods that take a value, it covers
    // both directions with one call.
    void PushZanWith_State_successBlock_failedBlock(const std::string& cardId, const std::string& state,
                                                    SuccessBlock success, FailedBlock failure);
    // Missing picture data fails.
    void sendCircleAttachment_successBlock_failedBolck(std::optional<std::string> picture,
                                                       SuccessBlock success, FailedBlock failure);

    // ---- Course shop, badges, splash picture, timed messages ----

    void getIndexDataWithType_zhyjyear_successBlock_failedBlock(const std::string& type,
                                                                const std::string& zhyjyear,
                                                                SuccessBlock success, FailedBlock failure);
    // Size before page, this time as numbers, and after the key. Both are std::int64_t, so (key,
    // 20, 1) and (key, 1, 20) compile alike and ask for quite different things.
    void getAllTopicListWithKey_Size_Page_successBlock_failedBlock(const std::string& key, std::int64_t size,
                                                                   std::int64_t page, SuccessBlock success,
                                                                   FailedBlock failure);
    // The page is a text here, whereas the topic list before it takes numbers; convert before
    // calling.
    void getFreeWatchListWithPage_successBlock_failedBlock(const std::string& page, SuccessBlock success,
                                                           FailedBlock failure);
    // Type, resource, subject, then the type of the sub-combo. The two types stand at either end,
    // so take care not to exchange the first and the last.
    void getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
        const std::string& type, const std::string& resId, const std::string& subjectId,
        const std::string& subComboType, SuccessBlock success, FailedBlock failure);
    // The item and a flag, both as texts. The flag changes what the call does to the item, so pass
    // it on purpose and not as a leftover from another call.
    void deleteNobuyWithNId_flag_successBlock_failedBlock(const std::string& itemId, const std::string& flag,
                                                          SuccessBlock success, FailedBlock failure);
    // This and the two lists after it take no argument and no page, so each answers with what the
    // server gives in one reply.
    void getNobuyList_failedBlock(SuccessBlock success, FailedBlock failure);
    void getNoteList_failedBlock(SuccessBlock success, FailedBlock failure);
    void getBoughtList_failedBlock(SuccessBlock success, FailedBlock failure);
    // The newest item seen per kind: records with the texts "type", "id" and "classid", sent as the JSON
    // text {"last_notice": records}.
    void getNewNotice_successBlock_failedBlock(const nlohmann::json& lastNotices, SuccessBlock success,
                                               FailedBlock failure);
    // Runs before a login: its `extend` carries an empty token.
    void getLoginPicWithType_successBlock_failedBlock(const std::string& picType, SuccessBlock success,
                                                      FailedBlock failure);
    // Names the message only; the planned time is not repeated.
    void cancleTimingSendWith_successedBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                         FailedBlock failure);
    // Takes the time in addition to the message id, as a text in second place.
    void judgeMentAttachmentWith_WithTime_successedBlock_failedBolck(const std::string& messageId,
                                                                     const std::string& time,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure);

    // ---- Contacts, profile and statistics ----

    void getShareInfo_successedBlock_failedBlock(const std::string& classId, SuccessBlock success,
                                                 FailedBlock failure);
    // The class comes first and the kind of action second. Both are texts, and the user is not an
    // argument.
    void recordUserAction_type_successedBlock_failedBlock(const std::string& classId, const std::string& type,
                                                          SuccessBlock success, FailedBlock failure);
    void getBnList_failedBlock(SuccessBlock success, FailedBlock failure);
    // Adds the device's vendor identifier and the bare short version string.
    void sendSmsToContacts_type_isaliver_content_successedBlock_failedBlock(
        const std::string& receiverId, const std::string& type, const std::string& isaliver,
        const std::string& content, SuccessBlock success, FailedBlock failure);
    // One search text and nothing else: the method has no paging, so a very short key cannot be
    // limited by the caller.
    void SearchContactWithKey_successBlock_failedBlock(const std::string& key, SuccessBlock success,
                                                       FailedBlock failure);
    // The class id is required. To add a document to the same class use the next method, which
    // also begins with the class.
    void getStudentDocumentsListWithClassID_successBlock_failedBlock(const std::string& classId,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure);
    // Class, then the student's name and id, then the parent's name and number. For the student
    // the name comes before the id, so check this pair first when a call looks wrong.
    void addStudentDocumentWithClassID_StudentName_StudentID_ParentName_Parenttel_successBlock_failedBlock(
        const std::string& classId, const std::string& studentName, const std::string& studentId,
        const std::string& parentName, const std::string& parentTel, SuccessBlock success,
        FailedBlock failure);
    // Type is the second text. There is no value for the previous state, so the call says only
    // what is wanted now.
    void publicTelWithClassID_Type_successBlock_failedBlock(const std::string& classId,
                                                            const std::string& type, SuccessBlock success,
                                                            FailedBlock failure);
    // Reads the settings without an argument. The two updates that follow take each field
    // separately, so a screen that changes one field has to pass the others as it read them.
    void getUserSetting_failedBolck(SuccessBlock success, FailedBlock failure);
    // Ten values from picture to subject, with the phone as the third. Grade id, class id and
    // class name follow, then the child's id, name and call. Only the picture can be absent; for
    // the others an empty text is a value like any other and not a sign to leave the field alone.
    void
    updateUserSettingNewWithImage_name_phone_gradeid_classid_classname_childrenid_childrenname_childcall_subject_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& name, const std::string& phone,
        const std::string& gradeId, const std::string& classId, const std::string& className,
        const std::string& childrenId, const std::string& childrenName, const std::string& childCall,
        const std::string& subject, SuccessBlock success, FailedBlock failure);
    // The same update without the phone, so everything from the grade on stands one place earlier
    // than in the variant above. The counts differ, which means that the compiler rejects a call
    // meant for the other one.
    void
    updateUserSetting_Name_Gradeid_Classid_Classname_Childrenid_Childrenname_Childcall_Subject_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& name, const std::string& gradeId,
        const std::string& classId, const std::string& className, const std::string& childrenId,
        const std::string& childrenName, const std::string& childCall, const std::string& subject,
        SuccessBlock success, FailedBlock failure);
    // Its own path on the gateway host, without `commandtype`.
    void getExp_failedBlock(SuccessBlock success, FailedBlock failure);
    // The number mos stands between two texts, which at least lets the compiler catch an argument
    // that has slipped by one place.
    void getClassLatticeSearchType_mos_tel_successBlock_failedBlock(const std::string& type, std::int64_t mos,
                                                                    const std::string& tel,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Missing picture data fails.
    void changeHeadPic_withUserId_withClassId_withType_successBlock_failedBolck(
        std::optional<std::string> picture, const std::string& userId, const std::string& classId,
        const std::string& type, SuccessBlock success, FailedBlock failure);
    // Type, time and desid are texts. The time is not parsed by this signature, so its format is
    // agreed with the server and has to be kept by the caller.
    void statisticsData_Time_Desid_successBlock_failedBolck(const std::string& type, const std::string& time,
                                                            const std::string& desid, SuccessBlock success,
                                                            FailedBlock failure);

    // ---- City channel and campaigns ----

    void getCityRollAdsWithCityID_successedBlock_failedBolck(const std::string& cityId, SuccessBlock success,
                                                             FailedBlock failure);
    // City, page, page size. In this section the page comes before the size, the reverse of the
    // circle lists, so a call copied from there has to have its last two arguments exchanged.
    void getLocalNewsWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(const std::string& cityId,
                                                                                 const std::string& page,
                                                                                 const std::string& pageSize,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure);
    // Takes a page size but no page: running activities are asked for in one go, and only the old
    // ones below can be paged. The double With in the name is part of it.
    void getRunningLocalActivityWithWithCityID_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& pageSize, SuccessBlock success, FailedBlock failure);
    // Adds the page between the city and the size, so the size moves from second to third place
    // compared with the running activities.
    void getOldLocalActivityWithWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& page, const std::string& pageSize, SuccessBlock success,
        FailedBlock failure);
    // The search text follows the city, and the page and size keep their order after it: ("12",
    // "music", "1", "20") asks for page 1 with 20 entries.
    void searchResourceWithWithCityID_WithSearchText_WithPage_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& searchText, const std::string& page,
        const std::string& pageSize, SuccessBlock success, FailedBlock failure);
    // Needs the city alone. The resource lists that follow take the grade too, and the longest one
    // also the subject and the page.
    void getResourceTypeWithCityID_successedBlock_failedBolck(const std::string& cityId, SuccessBlock success,
                                                              FailedBlock failure);
    // City and grade without paging. The longer getNewResourceList begins with the same two, so
    // moving to it means adding arguments at the end.
    void getResourceListWithCityID_WithGradeID_successedBlock_failedBolck(const std::string& cityId,
                                                                          const std::string& gradeId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure);
    void getHomeInfoWithCityID_successedBlock_failedBolck(const std::string& cityId, SuccessBlock success,
                                                          FailedBlock failure);
    // City, grade, subject, page, page size. The three filters are ids in plain text and come
    // before the paging pair.
    void
    getNewResourceListWithCityID_WithGradeID_WithSubjectID_WithPage_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& gradeId, const std::string& subjectId,
        const std::string& page, const std::string& pageSize, SuccessBlock success, FailedBlock failure);
    // Six texts: type, share type, title, article, user id, user type. Two of them are kinds of
    // sharing and one is the kind of user, so three different values could be called "type" at the
    // call site; the share type is the second and the user type the last.
    void recordCountWithType_shareType_Title_Article_Id_UserId_UserType_successedBlock_failedBolck(
        const std::string& type, const std::string& shareType, const std::string& title,
        const std::string& articleId, const std::string& userId, const std::string& userType,
        SuccessBlock success, FailedBlock failure);
    // The campaign commands add `version` ("V" and the short version string) and `devicetype` "ios".
    void getActivityTime_successBlock_failedBolck(const std::string& deviceId, SuccessBlock success,
                                                  FailedBlock failure);
    // Reads the device's vendor identifier itself.
    void getEvensWithSuccessBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // `userId` is not sent.
    void getWningInfo_UserId_successBlock_failedBolck(const std::string& deviceId, const std::string& userId,
                                                      SuccessBlock success, FailedBlock failure);
    // Device, telephone, code. The device id is the caller's to give here, unlike
    // getEvensWithSuccessBlock, which finds it by itself.
    void sendTelCode_Tel_Code_successBlock_failedBolck(const std::string& deviceId, const std::string& tel,
                                                       const std::string& code, SuccessBlock success,
                                                       FailedBlock failure);
    // Sends the user's red-envelope share link as `url`.
    void shareClassspace_UserId_ClassId_successBlock_failedBolck(const std::string& deviceId,
                                                                 const std::string& userId,
                                                                 const std::string& classId,
                                                                 SuccessBlock success, FailedBlock failure);
    // The user and then the share type. There is no device id, although the campaign commands just
    // before it begin with one.
    void shareBackWithID_WithshareType_successedBlock_failedBolck(const std::string& userId,
                                                                  const std::string& shareType,
                                                                  SuccessBlock success, FailedBlock failure);

    // ---- Commands of the API and legacy interfaces servers ----

    void getClasses_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                               FailedBlock failure);
    // The logged-in user's personal album.
    void Personal_SetAlbumCover_photo_id_successedBlock_failedBolck(const std::string& albumId,
                                                                    const std::string& photoId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // The class id stands between the album and the photo. The personal variant has the photo
    // second, so an argument must be inserted in the middle when a call is extended to a class.
    void Classes_SetAlbumCover_class_id_photo_id_successedBlock_failedBolck(const std::string& albumId,
                                                                            const std::string& classId,
                                                                            const std::string& photoId,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure);
    // The name is spelled Provice, as are the parameters of several account methods; keep that
    // spelling when calling or searching.
    void getProviceList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Reports the push service's channel id ("push_login").
    void rebind_failedBolck(const std::string& channelId, SuccessBlock success, FailedBlock failure);
    void getInfoOfParentWithSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // UTF-8 bytes as "%XX" with upper-case digits, except letters, digits and "-_.~".
    static std::string encodeToPercentEscapeString(std::string_view text);

    // ---- Legacy account commands ----

    // The device login: starts the network-type watch, sends the account and role 3DES-protected.
    void startLogin_pwd_successedBlock_failedBolck(const std::string& account, const std::string& pwd,
                                                   SuccessBlock success, FailedBlock failure);
    // Account, password, province. startLogin above takes only the first two, so the province is
    // what separates the calls for the compiler.
    void skolvaLogin_pwd_proviceId_successedBlock_failedBolck(const std::string& account,
                                                              const std::string& pwd,
                                                              const std::string& proviceId,
                                                              SuccessBlock success, FailedBlock failure);
    // The subjects of one grade. addQuestion, which follows, takes a grade and a subject as texts
    // in that order.
    void getGradeSubject_successedBlock_failedBolck(const std::string& gradeId, SuccessBlock success,
                                                    FailedBlock failure);
    // Grade, subject, target friends, content, without pictures. uploadQuestion further down takes
    // the same four first and then a list of pictures.
    void addQuestion_subject_targetfriends_content_successedBlock_failedBolck(
        const std::string& grade, const std::string& subject, const std::string& targetfriends,
        const std::string& content, SuccessBlock success, FailedBlock failure);
    // The file host's group list, with its fixed token; the argument is not sent.
    void getContacts_successedBlock_failedBolck(const std::string& unused, SuccessBlock success,
                                                FailedBlock failure);
    // Unsigned multipart, part "file"; missing data fails at the next loop turn.
    void uploadAttachment_isPictureType_successedBlock_failedBolck(std::optional<std::string> file,
                                                                   bool isPicture, SuccessBlock success,
                                                                   FailedBlock failure);

    // ---- Legacy social commands ----

    void DynamicList_classid_type_page_size_msgid_page_no_successedBlock_failedBolck(
        const std::string& userid, const std::string& classid, const std::string& type,
        const std::string& pageSize, const std::string& msgid, const std::string& pageNo,
        SuccessBlock success, FailedBlock failure);
    // Dynamic, page size, last message id, page number. The size comes before both kinds of
    // position, and the position is given twice: as the id of the last entry and as a number.
    void DynamicCommentsList_page_size_msgid_page_no_successedBlock_failedBolck(
        const std::string& dynamicId, const std::string& pageSize, const std::string& msgid,
        const std::string& pageNo, SuccessBlock success, FailedBlock failure);
    // A missing class id is sent as "-1".
    void SendDynamicComments_content_class_id_successedBlock_failedBolck(
        const std::string& dynamicId, const std::string& content, const std::optional<std::string>& classId,
        SuccessBlock success, FailedBlock failure);
    // The dynamic first and the user second. WeiboPraise has the user first, so the two cannot
    // share an argument list.
    void PraiseDynamic_userid_successedBlock_failedBolck(const std::string& dynamicId,
                                                         const std::string& userid, SuccessBlock success,
                                                         FailedBlock failure);
    // The logged-in user's own dynamics.
    void getPersonalDynamicList_msgid_successedBlock_failedBolck(const std::string& type,
                                                                 const std::string& msgid,
                                                                 SuccessBlock success, FailedBlock failure);
    // The short form without a cursor. The next method also takes the message id to start from,
    // which a screen needs to load more.
    void getOtherPersonalDynamicList_successedBlock_failedBolck(const std::string& userid,
                                                                SuccessBlock success, FailedBlock failure);
    // A missing message id asks from "0".
    void getOtherPersonalDynamicListWithUserid_msgid_successedBlock_failedBolck(
        const std::string& userid, const std::optional<std::string>& msgid, SuccessBlock success,
        FailedBlock failure);
    // For comments on a personal dynamic there is no class argument; SendDynamicComments has an
    // optional one as its third.
    void sendComment_content_successedBlock_failedBolck(const std::string& dynamicId,
                                                        const std::string& content, SuccessBlock success,
                                                        FailedBlock failure);
    // Takes the dynamic alone, while PraiseDynamic also wants a user id. Both can be called with a
    // dynamic's id, so look at which list the entry came from.
    void praisePersonalDynamic_successedBlock_failedBolck(const std::string& dynamicId, SuccessBlock success,
                                                          FailedBlock failure);
    // The parameter is an action id, not called a dynamic id as in the neighbouring methods. Do
    // not assume that the two ids are the same value.
    void deletePersonalDynamicWithActionid_successedBlock_failedBolck(const std::string& actionId,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure);
    void getCategoryList_failedBolck(SuccessBlock success, FailedBlock failure);
    // User, page size, last message, class: the class id comes last. Classes_AlbumList has it
    // second with the same four types, so arguments copied between them would land in the wrong
    // fields.
    void GetClassDiarylist_page_size_msgid_class_id_successedBlock_failedBolck(
        const std::string& userid, const std::string& pageSize, const std::string& msgid,
        const std::string& classId, SuccessBlock success, FailedBlock failure);
    // Title, content, class id. AddPersonalDiary has the diary's kind in the third place, and both
    // take three texts, so a wrong choice of method sends one as the other.
    void AddClassDiary_diary_content_class_id_successedBlock_failedBolck(const std::string& title,
                                                                         const std::string& content,
                                                                         const std::string& classId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure);
    // `msgId` is not sent.
    void addDiaryComment_content_isClass_msgId_successedBlock_failedBolck(
        const std::string& diaryId, const std::string& content, bool isClass, const std::string& msgId,
        SuccessBlock success, FailedBlock failure);
    // `content` is not sent.
    void getDiaryCommentList_content_isClass_msgId_successedBlock_failedBolck(
        const std::string& diaryId, const std::string& content, bool isClass, const std::string& msgId,
        SuccessBlock success, FailedBlock failure);
    // A missing type is sent as "1".
    void GetPersonalDiarylist_type_page_size_msgid_successedBlock_failedBolck(
        const std::string& userid, const std::optional<std::string>& type, const std::string& pageSize,
        const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // The third text is the kind of diary and not a class. For a kind together with a class and a
    // category use addDiary, which has all three.
    void AddPersonalDiary_diary_content_diary_kind_successedBlock_failedBolck(const std::string& title,
                                                                              const std::string& content,
                                                                              const std::string& kind,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure);
    // Title, content, kind, category, class. It begins like AddPersonalDiary and adds two texts,
    // so the class id is the fifth argument here and the third in AddClassDiary.
    void addDiary_diary_content_diary_kind_category_classId_successedBlock_failedBolck(
        const std::string& title, const std::string& content, const std::string& kind,
        const std::string& category, const std::string& classId, SuccessBlock success, FailedBlock failure);
    // Missing types are sent as "-1".
    void TopNewsList_news_type_sort_successedBlock_failedBolck(const std::optional<std::string>& newsType,
                                                               const std::optional<std::string>& sort,
                                                               SuccessBlock success, FailedBlock failure);
    // The kind of news first, then size and cursor. The kind is a plain text here, while
    // TopNewsList accepts an absent one and fills in a value.
    void NewsList_page_size_msgid_successedBlock_failedBolck(const std::string& newsType,
                                                             const std::string& pageSize,
                                                             const std::string& msgid, SuccessBlock success,
                                                             FailedBlock failure);
    // User, page size, last message, type. GetPersonalDiarylist places its optional type second; a
    // text converts to that optional, so the two orders are not told apart by the compiler.
    void Personal_AlbumList_page_size_msgid_type_successedBlock_failedBolck(
        const std::string& userid, const std::string& pageSize, const std::string& msgid,
        const std::string& type, SuccessBlock success, FailedBlock failure);
    // User, album name, description. The class variant further down inserts the class id after the
    // user.
    void Personal_CreateAlbum_album_name_album_desc_successedBlock_failedBolck(const std::string& userid,
                                                                               const std::string& albumName,
                                                                               const std::string& albumDesc,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure);
    // Album first and then the user, the reverse of Personal_AlbumList's beginning with the user.
    // Page size comes before the cursor, as in the other legacy lists.
    void Personal_GetPicList_userId_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& userId, const std::string& pageSize,
        const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // Without a user id, the logged-in user's photo.
    void Personal_GetPicCommentList_photo_id_userId_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& photoId, const std::optional<std::string>& userId,
        const std::string& pageSize, const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // Album, photo, user, content. The user is a plain text here, whereas the comment list above
    // accepts an absent one, so the caller has to supply the photo owner's id even for its own
    // photo.
    void Personal_SendPicComment_photo_id_userId_content_successedBlock_failedBolck(
        const std::string& albumId, const std::string& photoId, const std::string& userId,
        const std::string& content, SuccessBlock success, FailedBlock failure);
    // A class album's photo with a class id, else one of the logged-in user's; part "pic", the reply read as
    // plain JSON. Without picture data the fields go alone.
    void UploadImage_picData_classId_successedBlock_failedBolck(const std::string& albumId,
                                                                std::optional<std::string> picData,
                                                                const std::optional<std::string>& classId,
                                                                SuccessBlock success, FailedBlock failure);
    // User, class, page size, last message. Here the class id is second; in GetClassDiarylist it
    // is the last of the same four texts.
    void Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck(
        const std::string& userid, const std::string& classId, const std::string& pageSize,
        const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // User, class, album name, description. Without the class the call would have the shape of
    // Personal_CreateAlbum, so a forgotten argument is accepted only by that other method.
    void Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
        const std::string& userid, const std::string& classId, const std::string& albumName,
        const std::string& albumDesc, SuccessBlock success, FailedBlock failure);
    // Album and class, then size and cursor. In the personal list the second text is the user
    // instead; the types are the same, so the wrong variant would send a user id as a class id or
    // the reverse.
    void Classes_GetPicList_class_id_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& classId, const std::string& pageSize,
        const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // Album, class, photo, page size, cursor. The photo is third, while in the personal comment
    // list it is second and the user third.
    void Classes_GetPicCommentList_class_id_photo_id_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& classId, const std::string& photoId,
        const std::string& pageSize, const std::string& msgid, SuccessBlock success, FailedBlock failure);
    // Album, class, photo, content. Personal_SendPicComment also takes four texts, with the photo
    // second and the user third, so switching a call between them means changing the second and
    // third arguments as well as the name.
    void Classes_SendPicComment_class_id_photo_id_content_successedBlock_failedBolck(
        const std::string& albumId, const std::string& classId, const std::string& photoId,
        const std::string& content, SuccessBlock success, FailedBlock failure);
    // User, page size, last message, type, in the same order as Personal_AlbumList.
    void WeiboList_page_size_msgid_type_successedBlock_failedBolck(const std::string& userid,
                                                                   const std::string& pageSize,
                                                                   const std::string& msgid,
                                                                   const std::string& type,
                                                                   SuccessBlock success, FailedBlock failure);
    // The user first and the entry second, opposite to PraiseDynamic. Both are ids in text form,
    // so a reversed call is caught only by the server.
    void WeiboPraise_blog_id_successedBlock_failedBolck(const std::string& userid, const std::string& blogId,
                                                        SuccessBlock success, FailedBlock failure);
    // Has the layout of DynamicCommentsList: the entry, the page size, the last message id and the
    // page number.
    void WeiboCommentList_page_size_msgid_page_no_successedBlock_failedBolck(
        const std::string& blogId, const std::string& pageSize, const std::string& msgid,
        const std::string& pageNo, SuccessBlock success, FailedBlock failure);
    // The entry and the text. For a new entry, possibly as a reply and with pictures, there is
    // SendNewWeibo.
    void WeiboSendComment_content_successedBlock_failedBolck(const std::string& blogId,
                                                             const std::string& content, SuccessBlock success,
                                                             FailedBlock failure);
    // The parameter is called talkId where the other methods of this group say blogId. deleteTalk
    // near the end of the class takes a talkId too and is a different method, so go by the list
    // the entry came from.
    void deleteWeibo_successedBlock_failedBolck(const std::string& talkId, SuccessBlock success,
                                                FailedBlock failure);
    // One part "pic" per picture, in order; the reply read as plain JSON.
    void SendNewWeibo_content_reply_blog_id_pic_successedBlock_failedBolck(
        const std::string& userid, const std::string& content, const std::string& replyBlogId,
        std::vector<std::string> pictures, SuccessBlock success, FailedBlock failure);

    // ---- Legacy learning and resource commands ----

    // Unsigned multipart, part "fileupload"; without picture data the fields go alone.
    void uploadHeadPic_successedBlock_failedBolck(std::optional<std::string> picture, SuccessBlock success,
                                                  FailedBlock failure);
    // Both passwords as given.
    void resetPassword_oldPwd_successedBlock_failedBolck(const std::string& newPwd, const std::string& oldPwd,
                                                         SuccessBlock success, FailedBlock failure);
    // Not offered: sends nothing and fails at the next loop turn.
    void commitFeedBack_successedBlock_failedBolck(const std::string& feedback, SuccessBlock success,
                                                   FailedBlock failure);
    // Key, last message, kind of news. The next variant puts a page number between the last two;
    // since that one is a number, the compiler can tell the calls apart.
    void getNewList_msgId_newsType_successedBlock_failedBolck(const std::string& keystring,
                                                              const std::string& msgId,
                                                              const std::string& newsType,
                                                              SuccessBlock success, FailedBlock failure);
    // The page is a std::int64_t in third place, among texts. It comes in addition to msgId and
    // does not replace it.
    void getNewList_msgId_page_newsType_successedBlock_failedBolck(const std::string& keystring,
                                                                   const std::string& msgId,
                                                                   std::int64_t page,
                                                                   const std::string& newsType,
                                                                   SuccessBlock success, FailedBlock failure);
    // `updatetime` only when given; a missing sort order is sent as "-1".
    void getNewList_updatetime_newsType_news_type_sort_successedBlock_failedBolck(
        const std::string& keystring, const std::optional<std::string>& updatetime,
        const std::string& newsType, const std::optional<std::string>& newsTypeSort, SuccessBlock success,
        FailedBlock failure);
    // Type 0 asks for 2 articles, any other for 20; `msgId` is not sent.
    void getNewList_withType_msgId_successedBlock_failedBolck(const std::string& keystring,
                                                              std::int64_t withType, const std::string& msgId,
                                                              SuccessBlock success, FailedBlock failure);
    // The news id and then the id of the comment to go on from. commentNews also takes two texts
    // after the same news id's place, the second being the comment itself.
    void getNewsCommentList_commentIdStr_successedBlock_failedBolck(const std::string& newsId,
                                                                    const std::string& commentId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Sends the comment's text. Passing a comment id in second place, as for the list above, would
    // compile and post the id as a comment.
    void commentNews_content_successedBlock_failedBolck(const std::string& newsId, const std::string& content,
                                                        SuccessBlock success, FailedBlock failure);
    // Sections and categories have separate methods, this one and getNewsCategoryList, with the
    // same parameters; they are not two names for one call as far as the interface says.
    void getNewsInformationSectionList_failedBolck(SuccessBlock success, FailedBlock failure);
    void getNewsDetail_successedBlock_failedBolck(const std::string& newsId, SuccessBlock success,
                                                  FailedBlock failure);
    void getNewsCategoryList_failedBolck(SuccessBlock success, FailedBlock failure);
    // The callbacks are its only input, so the day and the user are not chosen by the caller.
    void getDaycountWithsuccessBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    void getVideoFilterCategpry_failedBolck(SuccessBlock success, FailedBlock failure);
    // `msgId` is not sent.
    void
    getResourceList_studyDuration_term_graderange_subject_version_restype_msgId_page_successedBlock_failedBolck(
        const std::string& keystring, const std::string& studyDuration, const std::string& term,
        const std::string& graderange, const std::string& subject, const std::string& version,
        const std::string& restype, const std::string& msgId, std::int64_t page, SuccessBlock success,
        FailedBlock failure);
    // Every filter "-1", page 1; type 0 asks for 2 videos, any other for 20.
    void getResourceList_withType_msgId_successedBlock_failedBolck(const std::string& keystring,
                                                                   std::int64_t withType,
                                                                   const std::string& msgId,
                                                                   SuccessBlock success, FailedBlock failure);
    // Video id and then a message id. getRelatedResourceList has the same two, so the choice
    // between comments and related videos is made by the name alone.
    void getResourceCommentList_msgId_successedBlock_failedBolck(const std::string& videoId,
                                                                 const std::string& msgId,
                                                                 SuccessBlock success, FailedBlock failure);
    // The second text is the comment itself, where the methods on either side expect a message id
    // in that position.
    void commentResource_content_successedBlock_failedBolck(const std::string& videoId,
                                                            const std::string& content, SuccessBlock success,
                                                            FailedBlock failure);
    void getRelatedResourceList_msgId_successedBlock_failedBolck(const std::string& videoId,
                                                                 const std::string& msgId,
                                                                 SuccessBlock success, FailedBlock failure);
    // The bool comes first and the video second. favResPacket has the id first and the bool
    // second. A string literal would convert to bool as true, so check the order whenever a call
    // is copied from one to the other.
    void favWithStatus_WithVideoId_successedBlock_failedBolck(bool favourite, const std::string& videoId,
                                                              SuccessBlock success, FailedBlock failure);
    // Key, number, message id, like the other short lists in this section that take withType.
    // Whether this one also derives a page size from the number is not part of its declaration, so
    // look at its definition before relying on it.
    void getCollectResourceList_withType_msgId_successedBlock_failedBolck(const std::string& keystring,
                                                                          std::int64_t withType,
                                                                          const std::string& msgId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure);
    // Always `flag` 0: the flag is not sent.
    void cancelResourceStoreWithMsgId_flag_successBlock_failedBolck(const std::string& msgId,
                                                                    const std::string& flag,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Always `type` 1: the flag is not sent.
    void cancelAnswerStoreWithMsgId_flag_successBlock_failedBolck(const std::string& msgIds,
                                                                  const std::string& flag,
                                                                  SuccessBlock success, FailedBlock failure);
    // Three numbers of the same type in a row: the paging id, the page size, the collection type.
    // A call such as (0, 20, 1) starts from id 0 with 20 entries of type 1, and any other order of
    // the three compiles too.
    void answerListWithPagingid_pagesize_collectionType_successBlock_failedBolck(std::int64_t pagingId,
                                                                                 std::int64_t pageSize,
                                                                                 std::int64_t collectionType,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure);
    // The id is an answer's. Comments on videos, packets and news each have their own method that
    // also takes an id and a text.
    void addComment_content_successedBlock_failedBolck(const std::string& answerId,
                                                       const std::string& content, SuccessBlock success,
                                                       FailedBlock failure);
    // Not the same name as getVideoFilterCategpry further up, whose spelling is odd as well; the
    // two take the same arguments.
    void getResourceFilterCategoryList_failedBolck(SuccessBlock success, FailedBlock failure);
    // A missing subject is sent as "-1"; `restype` as a number, only when it is a non-empty text.
    void getResourcePacketList_subjectId_restype_WithKey_WithSize_successedBlock_failedBolck(
        const std::string& pagingId, const std::optional<std::string>& subjectId,
        const std::optional<std::string>& restype, const std::string& key, const std::string& size,
        SuccessBlock success, FailedBlock failure);
    // Has the same single text as getResourcePacket below it, so the name decides between the
    // recommendations and the packets.
    void getStudyTopRecommend_successedBlock_failedBolck(const std::string& restype, SuccessBlock success,
                                                         FailedBlock failure);
    void getResourcePacket_successedBlock_failedBolck(const std::string& restype, SuccessBlock success,
                                                      FailedBlock failure);
    // The source id is optional and comes first, the packet id is required and second. To leave
    // the source out pass std::nullopt explicitly, because the argument has no default.
    void getResourcePacketInfo_packetId_successedBlock_failedBolck(const std::optional<std::string>& srcId,
                                                                   const std::string& packetId,
                                                                   SuccessBlock success, FailedBlock failure);
    // An optional id although it is the only input. Passing a std::string works through
    // conversion; an empty one is still a present value and not the same as std::nullopt.
    void getResourceRelatedList_successedBlock_failedBolck(const std::optional<std::string>& resId,
                                                           SuccessBlock success, FailedBlock failure);
    // The cursor comes before the resource, the other way round from getResourceCommentList, which
    // begins with the video. The second parameter is optional and accepts a text, so reversed
    // arguments compile.
    void getResourcePacketCommentList_resId_successedBlock_failedBolck(
        const std::string& msgid, const std::optional<std::string>& resId, SuccessBlock success,
        FailedBlock failure);
    // Named an upload, but takes a text and no bytes: an optional resource id and the content.
    void uploadResPacket_content_successedBlock_failedBolck(const std::optional<std::string>& resId,
                                                            const std::string& content, SuccessBlock success,
                                                            FailedBlock failure);
    // The id first, the bool second; favWithStatus has them the other way round. true and false
    // are the two directions of one method, so there is no separate call to undo it here.
    void favResPacket_isFav_successedBlock_failedBolck(const std::string& msgid, bool isFav,
                                                       SuccessBlock success, FailedBlock failure);
    // Always `type` 0: the flag is not sent.
    void cancelPackageStoreWithMsgId_flag_successBlock_failedBolck(const std::string& msgid,
                                                                   const std::string& flag,
                                                                   SuccessBlock success, FailedBlock failure);
    // Favourite id and page size as numbers, in the order position, then size.
    // resourceListWithFavid has the same signature, so packets and single resources are told apart
    // by name only.
    void packageListWithFavid_pagesize_successBlock_failedBolck(std::int64_t favid, std::int64_t pagesize,
                                                                SuccessBlock success, FailedBlock failure);
    void resourceListWithFavid_pagesize_successBlock_failedBolck(std::int64_t favid, std::int64_t pagesize,
                                                                 SuccessBlock success, FailedBlock failure);
    // Two numbers, type and user type, and then five texts: picture URL, title, subtitle,
    // description, source id. The two numbers can be exchanged without a compiler error, and so
    // can the title and the subtitle.
    void
    shareResourceTyoe_userType_sharePicUrl_shareTitle_subTitle_shareDes_shareSrcId_successBlock_failedBolck(
        std::int64_t type, std::int64_t userType, const std::string& sharePicUrl,
        const std::string& shareTitle, const std::string& subTitle, const std::string& shareDes,
        const std::string& shareSrcId, SuccessBlock success, FailedBlock failure);
    // Mixes texts and numbers: user and list type as texts, message id and page size as numbers,
    // the key as text, grade and subject as numbers. The message id is a number here, while many
    // legacy methods take it as text, so a caller that holds a text must convert it first.
    void sameAgeUserId_listType_msgId_pageSize_keystring_grade_subject_successBlock_failedBolck(
        const std::string& userid, const std::string& listType, std::int64_t msgId, std::int64_t pageSize,
        const std::string& keystring, std::int64_t grade, std::int64_t subject, SuccessBlock success,
        FailedBlock failure);
    // Takes a number, where questionDetailWithId takes a text and converts it.
    void detaileAnswerInfoWithMsgId_successBlock_failedBolck(std::int64_t msgId, SuccessBlock success,
                                                             FailedBlock failure);
    // Both arguments are std::int64_t, id before type. storeResourceWithMsgId has the same
    // signature and is meant for resources, so an answer's id given there is not refused by the
    // compiler.
    void storeAnswerWithMsgId_type_successBlock_failedBolck(std::int64_t msgId, std::int64_t type,
                                                            SuccessBlock success, FailedBlock failure);
    // Twin of storeAnswerWithMsgId in its parameters. The cancel methods further up take their ids
    // as texts, so the same id changes its type between storing and cancelling.
    void storeResourceWithMsgId_type_successBlock_failedBolck(std::int64_t msgId, std::int64_t type,
                                                              SuccessBlock success, FailedBlock failure);
    void getDailyHomeworkList_successedBlock_failedBolck(const std::string& subjectType, SuccessBlock success,
                                                         FailedBlock failure);
    // `answer` goes as the JSON text of the list of the dictionary's values, in its order.
    void uploadAnswer_answer_studentId_successedBlock_failedBolck(const std::string& itemId,
                                                                  const nlohmann::json& answer,
                                                                  const std::string& studentId,
                                                                  SuccessBlock success, FailedBlock failure);
    // One part "pic" per picture, in order (one empty part for none); the reply read as plain JSON.
    void uploadQuestion_subject_targetfriends_content_arrPic_successedBlock_failedBolck(
        const std::string& grade, const std::string& subject, const std::string& targetfriends,
        const std::string& content, std::vector<std::string> pictures, SuccessBlock success,
        FailedBlock failure);
    // One part "pic", empty without picture data; the reply read as plain JSON.
    void addAnswer_content_picData_successedBlock_failedBolck(const std::string& msgid,
                                                              const std::string& content,
                                                              std::optional<std::string> picData,
                                                              SuccessBlock success, FailedBlock failure);

    // ---- Registration, region and friend commands ----

    void addFriend_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                              FailedBlock failure);
    // Lists the requests that wait for a decision; confirmAddReq, next, takes one of them whole
    // and not just its id.
    void getUnCheckedFriends_failedBolck(SuccessBlock success, FailedBlock failure);
    // `request` is one friend request as the server listed it, with its "id" and "inviteid".
    void confirmAddReq_isAdd_successedBlock_failedBolck(const nlohmann::json& request, bool isAdd,
                                                        SuccessBlock success, FailedBlock failure);
    // The province is not sent.
    void getRelated_WithProviceId_WithDen_WithPwd_nickName_successedBlock_failedBolck(
        const std::string& phone, const std::string& proviceId, const std::string& dentify,
        const std::string& pwd, const std::string& nickName, SuccessBlock success, FailedBlock failure);
    // Account, province, password, nickname. getRelated, just above, has the phone first and one
    // more text before the password, so the password is third here and fourth there.
    void registerWithSkolvaAccount_WithProvice_WithPwd_nickName_successedBlock_failedBolck(
        const std::string& account, const std::string& province, const std::string& pwd,
        const std::string& nickName, SuccessBlock success, FailedBlock failure);
    void getVerifyCode_m_successedBlock_failedBolck(const std::string& p, const std::string& m,
                                                    SuccessBlock success, FailedBlock failure);
    // Account, phone, code, new password. The shorter variant below leaves out the account and
    // uses the phone for it, so choose this one when the two differ.
    void resetPasswordWithUseraccount_phone_vcode_newpwd_successedBlock_failedBolck(
        const std::string& useraccount, const std::string& phone, const std::string& vcode,
        const std::string& newpwd, SuccessBlock success, FailedBlock failure);
    // The phone number is the account as well.
    void resetPasswordWithPhone_vcode_newpwd_successedBlock_failedBolck(const std::string& phone,
                                                                        const std::string& vcode,
                                                                        const std::string& newpwd,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure);
    // First step of a chain in which each method takes the id of the level above: province to
    // cities, city to zones, district to schools, school to grades. Every level is asked for
    // separately, so a selection screen has to drop the lower levels when a higher one changes.
    void getCityInfo_successedBlock_failedBolck(const std::string& provinceId, SuccessBlock success,
                                                FailedBlock failure);
    // Takes the city's id. The next method calls its input districtId, which is the level this one
    // is named Zone for.
    void getZoneInfo_successedBlock_failedBolck(const std::string& cityId, SuccessBlock success,
                                                FailedBlock failure);
    // Takes a district id and not a city id; both are texts, so skipping a level compiles.
    void getSchoolInfo_successedBlock_failedBolck(const std::string& districtId, SuccessBlock success,
                                                  FailedBlock failure);
    // The last step of the chain, from a school to its grades.
    void getGradeList_successedBlock_failedBolck(const std::string& schoolId, SuccessBlock success,
                                                 FailedBlock failure);
    // `role_list` is the JSON text of one role: a teacher's with the subjects, anyone else's with the child.
    void
    uploadScanRegister_role_classId_subjectIds_childName_nickName_isTeacher_isSynchronous_successedBlock_failedBolck(
        const std::string& tel, const std::string& role, const std::string& classId,
        const std::string& subjectIds, const std::string& childName, const std::string& nickName,
        bool isTeacher, bool isSynchronous, SuccessBlock success, FailedBlock failure);
    // One of two friend lists without arguments in this group; the other is getsingleChatFriends.
    // They are separate commands, so do not use one as a fallback for the other.
    void getOnlineAnswerFriendList_failedBolck(SuccessBlock success, FailedBlock failure);
    void getsingleChatFriends_failedBolck(SuccessBlock success, FailedBlock failure);
    // Takes a userId, where deleteFriend and deleteFriendList take a friendId. Check which id the
    // list at hand holds before choosing.
    void deleteFriendWithId_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                                       FailedBlock failure);
    // `classInfo` describes the class ("class_id").
    void scanAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
        const nlohmann::json& classInfo, bool isTeacher, const std::string& subjectIds,
        const std::string& childName, SuccessBlock success, FailedBlock failure);
    // `classInfo` describes the class ("grade_id", "grade_name", "class_id", "class_name", "school_id" and
    // perhaps "subject_ids" and "child_name"). Sends `subject_ids` when it holds subjects, else `child_name`.
    void inputAndAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
        const nlohmann::json& classInfo, bool isTeacher, const std::string& subjectIds,
        const std::string& childName, SuccessBlock success, FailedBlock failure);
    // A plain GET; the class id stands in the path as one escaped segment.
    void getQRImage_successedBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                               FailedBlock failure);
    // The class comes first and the diary second. In deletePhoto the photo is first and the class
    // second, so the two deletions have opposite orders with the same types.
    void deleteDiary_diary_id_successedBlock_failedBolck(const std::string& targetClassId,
                                                         const std::string& diaryId, SuccessBlock success,
                                                         FailedBlock failure);
    // Photo, then class: the thing to delete leads, unlike in deleteDiary.
    void deletePhoto_classId_successedBlock_failedBolck(const std::string& photoId,
                                                        const std::string& classId, SuccessBlock success,
                                                        FailedBlock failure);
    // Several photo ids in one text, without a class. The variant below that adds the class id is
    // the one that only fails, so adding that argument changes the outcome completely.
    void deletePhotos_successedBlock_failedBolck(const std::string& photoIds, SuccessBlock success,
                                                 FailedBlock failure);
    // Not offered: sends nothing and fails at the next loop turn.
    void deletePhotos_classid_successedBlock_failedBolck(const std::string& photoIds,
                                                         const std::string& classId, SuccessBlock success,
                                                         FailedBlock failure);
    // For personal and class albums there are two methods with the same signature. An album id
    // does not show which kind it is, so the caller has to remember where it came from.
    void deleteAlbumWithId_successedBlock_failedBolck(const std::string& albumId, SuccessBlock success,
                                                      FailedBlock failure);
    void deleteClassAlbumWithId_successedBlock_failedBolck(const std::string& albumId, SuccessBlock success,
                                                           FailedBlock failure);
    // Type 0: the same-age questions; 1 the user's questions, 2 the user's answers, any other everyone's
    // questions. A missing grade or subject is "0", a missing search key the empty text.
    void
    getAnserAndQuestionListWithType_withGrade_WithSubjectId_withListType_WithMsgId_WithSearchKey_successedBlock_failedBolck(
        std::int64_t type, const std::optional<std::string>& grade,
        const std::optional<std::string>& subjectId, const std::string& listType, const std::string& msgId,
        const std::optional<std::string>& searchKey, SuccessBlock success, FailedBlock failure);
    // Everyone's questions; search type 0 asks for 2, any other for 20. The first argument is not used.
    void getAnserAndQuestionListWithType_WithSearchType_WithSearchKey_successedBlock_failedBolck(
        std::int64_t type, std::int64_t searchType, const std::optional<std::string>& searchKey,
        SuccessBlock success, FailedBlock failure);
    // The id goes as its leading integer.
    void questionDetailWithId_successedBlock_failedBolck(const std::string& questionId, SuccessBlock success,
                                                         FailedBlock failure);

    // ---- Push binding and education info commands ----

    // Reports the push service's user id ("" when it has none) as unbound. An expired-session reply is
    // dropped.
    void unBind_failedBolck(const std::string& pushUserId, SuccessBlock success, FailedBlock failure);
    // The argument is not sent.
    void getEducationInfo_successedBlock_failedBolck(const std::string& unused, SuccessBlock success,
                                                     FailedBlock failure);
    // The area id is required here; getEducationPalceandClassInfo is the method that accepts an
    // absent one.
    void getEducationPlaceInfo_successedBlock_failedBolck(const std::string& areaId, SuccessBlock success,
                                                          FailedBlock failure);
    // The argument is not sent.
    void getEducationuserInfo_successedBlock_failedBolck(const std::string& unused, SuccessBlock success,
                                                         FailedBlock failure);
    // Missing ids are sent empty.
    void getEducationPalceandClassInfo_AndClass_successedBlock_failedBolck(
        const std::optional<std::string>& areaId, const std::optional<std::string>& gradeId,
        SuccessBlock success, FailedBlock failure);
    // `json` is a JSON text the caller made.
    void postEducationPalceandClassInfo_AndClass_andJson_successedBlock_failedBolck(
        const std::string& areaId, const std::string& gradeId, const std::string& json, SuccessBlock success,
        FailedBlock failure);
    // Collects the question with the flag, else removes it from the favourites.
    void collectAskInfo_andcontent_withFlag_successedBlock_failedBolck(const std::string& msgId,
                                                                       const std::string& content,
                                                                       bool withFlag, SuccessBlock success,
                                                                       FailedBlock failure);
    // Another version check next to checkVersion_failedBolck,
    // checkVersionSuccessedBlock_failedBolck and newCheckVersion_failedBolck. The first and the
    // last of those are App Store lookups whose failures are silent.
    void checkVersionFromMyServer_failedBolck(SuccessBlock success, FailedBlock failure);
    // A plain GET of the application's OAuth authorisation; the argument is not sent.
    void getAppInfo_successedBlock_failedBolck(const std::string& unused, SuccessBlock success,
                                               FailedBlock failure);
    // Type and then page, both as numbers, with no page size. Reversed values compile.
    void getAppListWithType_withPage_successedBlock_failedBolck(std::int64_t type, std::int64_t page,
                                                                SuccessBlock success, FailedBlock failure);

    // ---- Legacy notice and social request commands ----

    // `addType` "0" asks a friend, "1" a class.
    void addRequest_isFriend_leave_successedBlock_failedBolck(const std::string& targetId, bool isFriend,
                                                              const std::string& leave, SuccessBlock success,
                                                              FailedBlock failure);
    // A child's notices come 10 a page, the user's own 15.
    void getHomeAndSchoolNoticeList_studentId_successedBlock_failedBolck(
        const std::string& page, const std::optional<std::string>& studentId, SuccessBlock success,
        FailedBlock failure);
    // The classes for notices; homework has its own list, getHomeAndSchoolHomeworkClassList, with
    // the same parameters.
    void getHomeAndSchoolClassList_failedBolck(SuccessBlock success, FailedBlock failure);
    // Sends the caller's fields with a fresh `extend` and `origin`.
    void sendHomeAndSchoolNotice_successedBlock_failedBolck(const nlohmann::json& notice,
                                                            SuccessBlock success, FailedBlock failure);
    // Takes a notice id, and deleteHomework takes a homework id in the same form, so the method
    // has to match the list the entry came from.
    void deleteNotice_successedBlock_failedBolck(const std::string& noticeId, SuccessBlock success,
                                                 FailedBlock failure);
    void getNoticeInfo_successedBlock_failedBolck(const std::string& noticeId, SuccessBlock success,
                                                  FailedBlock failure);
    // The word With separates this name from the getSubjectList_failedBolck far above; both take
    // only the callbacks.
    void getSubjectListWithSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // Has a near twin in the next line, getpersonlistbywork, with the same parameters; pick by the
    // purpose of the message being written.
    void getpersonlistWithSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    void getpersonlistbyworkWithSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // With a child, its homework (`studentId`).
    void getHomeAndSchoolHomeworkList_studentId_successedBlock_failedBolck(
        std::int64_t page, const std::optional<std::string>& studentId, SuccessBlock success,
        FailedBlock failure);
    void getHomeAndSchoolHomeworkClassList_failedBolck(SuccessBlock success, FailedBlock failure);
    // With a child, as the child sees it (`studentid`).
    void getHomeAndSchoolHomeworkDetail_studentId_successedBlock_failedBolck(
        const std::string& homeworkId, const std::optional<std::string>& studentId, SuccessBlock success,
        FailedBlock failure);
    // Sends the caller's fields with a fresh `extend` and `origin`.
    void sendHomeAndSchoolHomework_successedBlock_failedBolck(const nlohmann::json& homework,
                                                              SuccessBlock success, FailedBlock failure);
    // The counterpart of deleteNotice for homework. There is no student argument, although reading
    // the detail can be done for one child.
    void deleteHomework_successedBlock_failedBolck(const std::string& homeworkId, SuccessBlock success,
                                                   FailedBlock failure);
    void getHomeworkSubjectList_failedBolck(SuccessBlock success, FailedBlock failure);
    void userexpinfoWithSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    // Takes the user's id as text. Further down, addclassorfriend wants its target as a number, so
    // an id may have to be converted between the two calls.
    void friendsdateWithUserId_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                                          FailedBlock failure);
    void classinfoWithClassId_successedBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                                         FailedBlock failure);
    // Name, area, grade, school. The ids do not run strictly from large to small as in the city
    // chain: the grade stands before the school, and both are texts.
    void findusersbydinfoWithName_areaId_gradeId_schoolId_successedBlock_failedBolck(
        const std::string& name, const std::string& areaId, const std::string& gradeId,
        const std::string& schoolId, SuccessBlock success, FailedBlock failure);
    // Two numbers, the kind of target and its id, then the message. It resembles addRequest, which
    // takes the id first as a text and a bool for the kind; here the kind comes first.
    void addclassorfriendWithAddType_targetId_leaveMsg_successedBlock_failedBolck(std::int64_t addType,
                                                                                  std::int64_t targetId,
                                                                                  const std::string& leaveMsg,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure);
    // Three groups: the request's id with ispersonal, the decision as a bool, then sender,
    // sender's role and invitation id. Whole numbers convert to bool without an error, so
    // arguments shifted by one place may still compile; count them against this list.
    void
    verificationrequestWithId_ispersonal_confirm_statue_senderid_senderrole_inviteid_successedBlock_failedBolck(
        std::int64_t requestId, std::int64_t ispersonal, bool confirmStatue, std::int64_t senderid,
        std::int64_t senderrole, std::int64_t inviteid, SuccessBlock success, FailedBlock failure);
    // Page before page size, as numbers, so the first twenty are (1, 20). gettopicinfolist takes
    // its two numbers in the opposite order.
    void getrequestlistWithPage_pageSize_successedBlock_failedBolck(std::int64_t page, std::int64_t pageSize,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    // Several question ids in one text, joined by the caller, and not one call per question.
    void getquestionbyidsWithId_successedBlock_failedBolck(const std::string& msgIds, SuccessBlock success,
                                                           FailedBlock failure);
    void addresslistWithId_successedBlock_failedBolck(const std::string& userId, SuccessBlock success,
                                                      FailedBlock failure);

    // ---- City topics, activities and class talk ----

    void getCityList_failedBolck(SuccessBlock success, FailedBlock failure);
    // City and page as texts, without a page size. The page is called searchPage here, as in the
    // message lists.
    void getTopicList_searchPage_successBlock_failedBolck(const std::string& cityId,
                                                          const std::string& searchPage, SuccessBlock success,
                                                          FailedBlock failure);
    // The first parameter is declared as cityId, as it is for the topic list and its comments. Go
    // by that and do not put a topic's id here because of the method's name.
    void getTopicDetails_searchPage_successBlock_failedBolck(const std::string& cityId,
                                                             const std::string& searchPage,
                                                             SuccessBlock success, FailedBlock failure);
    // Same two texts as the list and the details. The three can be called with one set of
    // arguments.
    void getTopicCommentList_searchPage_successBlock_failedBolck(const std::string& cityId,
                                                                 const std::string& searchPage,
                                                                 SuccessBlock success, FailedBlock failure);
    // City, content, comment id. The comment id comes last and is a plain text, so a comment that
    // answers nobody still has to pass some value for it.
    void sendTopicComment_topicContent_commentId_successBlock_failedBolck(const std::string& cityId,
                                                                          const std::string& topicContent,
                                                                          const std::string& commentId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure);
    // This one takes a topic id, where the methods before it take a city id. Both are texts, so
    // watch the change when the calls stand side by side.
    void sendTopicClick_successBlock_failedBolck(const std::string& topicId, SuccessBlock success,
                                                 FailedBlock failure);
    // Topic, picture URL, content, class ids. The classes are one text for all of them, so sharing
    // with several classes is one call.
    void shareTopicToClass_topicPicurl_topicContont_topicClassIds_successBlock_failedBolck(
        const std::string& topicId, const std::string& topicPicurl, const std::string& topicContont,
        const std::string& topicClassIds, SuccessBlock success, FailedBlock failure);
    // Page and size first and the filters after them: kind, city name, state. The city is given by
    // name here and by id in the topic methods, so the two values must not be reused for each
    // other.
    void getActivityList_pageSize_activityType_cityName_activityState_successBlock_failedBolck(
        const std::string& page, const std::string& pageSize, const std::string& activityType,
        const std::string& cityName, const std::string& activityState, SuccessBlock success,
        FailedBlock failure);
    void getActivityDetails_successBlock_failedBolck(const std::string& activityId, SuccessBlock success,
                                                     FailedBlock failure);
    // The activity's id is the last of the three texts, after page and size. The methods that
    // follow begin with it, and getClassTalk also leads with its id, so this order is the
    // exception to remember.
    void getActivityCommentList_pageSize_activityId_successBlock_failedBolck(const std::string& page,
                                                                             const std::string& pageSize,
                                                                             const std::string& activityId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure);
    // Activity first, content second. There is no argument for a comment being answered, unlike
    // sendTopicComment.
    void sendActivityComment_content_successBlock_failedBolck(const std::string& activityId,
                                                              const std::string& content,
                                                              SuccessBlock success, FailedBlock failure);
    // The type decides what kind of praise is sent and is passed as text after the activity.
    void sendActivityPraise_type_successBlock_failedBolck(const std::string& activityId,
                                                          const std::string& type, SuccessBlock success,
                                                          FailedBlock failure);
    // The activity id is all that is sent in by the caller; there is no method next to it that
    // takes the joining back.
    void joinActivity_successBlock_failedBolck(const std::string& activityId, SuccessBlock success,
                                               FailedBlock failure);
    // Class, page, page size, all as texts. getClassAlbum has the same signature, so a screen with
    // both tabs can keep one set of paging values for each.
    void getClassTalk_page_pageSize_successBlock_failedBolck(const std::string& classId,
                                                             const std::string& page,
                                                             const std::string& pageSize,
                                                             SuccessBlock success, FailedBlock failure);
    // Takes the talk's id, which comes with an entry of the class talk list, and not the class id.
    void getClassTalkDetail_successBlock_failedBolck(const std::string& talkId, SuccessBlock success,
                                                     FailedBlock failure);
    // Pages by position and not by number: talk, the reply id to go on from, the number of
    // replies. A page number in second place would be read as an id.
    void getClassTalkReply_fromId_size_successBlock_failedBolck(const std::string& talkId,
                                                                const std::string& fromId,
                                                                const std::string& size, SuccessBlock success,
                                                                FailedBlock failure);
    void getClassAlbum_page_pageSize_successBlock_failedBolck(const std::string& classId,
                                                              const std::string& page,
                                                              const std::string& pageSize,
                                                              SuccessBlock success, FailedBlock failure);
    // Class ids, user, content, type, picture URL, video URL. The first is one text for several
    // classes. The media are given as URLs, so bytes have to be uploaded before;
    // sendClassChatAttachment is the upload that follows in this group.
    void sendTalk_userid_content_type_picurl_vidourl_successBlock_failedBolck(
        const std::string& classIds, const std::string& userid, const std::string& content,
        const std::string& type, const std::string& picurl, const std::string& vidourl, SuccessBlock success,
        FailedBlock failure);
    // Talk, the writer's student, the receiver, the receiver's student, content. The two student
    // ids stand in second and fourth place on either side of toId, which makes them easy to
    // exchange.
    void replyTalk_studentId_toId_toStudentId_content_successBlock_failedBolck(
        const std::string& talkId, const std::string& studentId, const std::string& toId,
        const std::string& toStudentId, const std::string& content, SuccessBlock success,
        FailedBlock failure);
    // The talk's id only, without a type or state argument, so the caller cannot say here whether
    // praise is being given or withdrawn.
    void praiseTalk_successBlock_failedBolck(const std::string& talkId, SuccessBlock success,
                                             FailedBlock failure);
    // Removes a talk; a reply under it has its own method with a reply id. The two ids have the
    // same type, so a wrong pairing is not caught here.
    void deleteTalk_successBlock_failedBolck(const std::string& talkId, SuccessBlock success,
                                             FailedBlock failure);
    void deleteReplyTalk_successBlock_failedBolck(const std::string& replyId, SuccessBlock success,
                                                  FailedBlock failure);
    // File type "0" is a picture, any other a video.
    void sendClassChatAttachment_filetype_successBlock_failedBolck(std::optional<std::string> file,
                                                                   const std::string& filetype,
                                                                   SuccessBlock success, FailedBlock failure);

  private:
    // Chosen by whoever fills the Pending record and applied in deliver(). Signed and Unsigned
    // look for the expiry code in different fields; None skips the test, as needed for a command
    // sent before a login. Exempt paths exist for Signed only.
    enum class ExpiryRule { None, Signed, Unsigned };
    // Tells decodeReply() how to read the body. It is fixed when the request is made, because the
    // reply arrives on another queue and nothing there asks the caller again. A new value needs
    // its own case in decodeReply(), or the reply becomes an empty success.
    enum class ReplyForm {
        Decoded,        // decrypted, or kept when not encrypted
        EncryptedOnly,  // decoded as above to accept it, then decrypted strictly
        Plain,          // JSON as it came
    };
    // Holds the clients, the processing queue and the account's requests that the .cpp file uses.
    // Declared here without a body, so that their headers stay out of every file that includes
    // this one.
    struct Clients;
    // The record of one request until its reply: callbacks, expiry rule, reply form, session
    // token, owner. It may be incomplete in the declarations below, but a function that calls
    // send() needs its definition.
    struct Pending;

    // Private, so instances come from sharedInstance() alone. explicit keeps a transport pointer
    // from turning into a manager by conversion.
    explicit HttpConnctionManager(std::shared_ptr<net::Transport> transport);

    // "model,system version,i01,short version,network type" of the device logins.
    std::string termManufacturer() const;

    // `sessionToken`: the session the request is sent in, when the caller has just read it.
    ApiOperationPtr postForm(std::string url, std::string callersUrl, const ApiFields& fields,
                             ExpiryRule rule, SuccessBlock success, FailedBlock failure,
                             std::optional<std::string> sessionToken = std::nullopt);
    // Both public GETs end here with a finished URL. It takes no expiry rule and no session token,
    // since a plain reply is not checked for either.
    ApiOperationPtr get(std::string url, SuccessBlock success, FailedBlock failure);
    // The file name and the content type are adjacent views of the same type, so an exchange
    // compiles and mislabels the part. It returns nothing, which is why the uploads above can
    // offer their callers no operation.
    void postSignedMultipart(std::string_view url, std::optional<std::string> file, const ApiFields& fields,
                             std::string_view fileName, std::string_view contentType, SuccessBlock success,
                             FailedBlock failure);
    // How a direct upload labels its file part, if it sends one.
    enum class UploadedFile { Picture, Audio, NotSent };
    // Multipart of the fields as given on the unlimited client, the file part after them, the reply decoded
    // with fallback, no session check. Missing bytes fail at the next loop turn, whatever the label.
    ApiOperationPtr postDirectUpload(std::string url, const ApiFields& fields,
                                     std::optional<std::string> file, std::string_view partName,
                                     UploadedFile label, ReplyDecoder::TopLevel topLevel,
                                     SuccessBlock success, FailedBlock failure);
    // Keeps the choice of label in one place for the direct and the attachment primitives. A
    // primitive it does not list gives NotSent, so a new upload kind has to be added to it or its
    // file will be left out of the request.
    static UploadedFile uploadedFileOf(CommandPrimitive primitive);
    // Runs a PlainPicturesUpload row with its pictures, one part each, in order.
    ApiOperationPtr runPictureUpload(const CommandRow& row, const CommandArguments& arguments,
                                     std::vector<std::string> pictures, SuccessBlock success,
                                     FailedBlock failure);
    // Multipart of the fields as given on the unlimited client, then one part `partName` "pic.jpg"
    // "image/jpg" per picture, in order; no session check. A plain reply's failure reports no operation.
    ApiOperationPtr postOwnMultipart(std::string url, const ApiFields& fields, std::string_view partName,
                                     std::vector<std::string> pictures, ReplyForm form, SuccessBlock success,
                                     FailedBlock failure);
    // The failure callback hears `error` at the next loop turn, as it would hear of a reply.
    static void failAtNextTurn(FailedBlock failure, ApiError error);
    // The one way out for form posts and GETs. queued selects the client and is also stored in the
    // operation, where cancelAllReq() reads it to know whether the id belongs to the queued
    // client. Request and pending are consumed by the call.
    ApiOperationPtr send(net::HttpRequest request, bool queued, Pending pending);
    // Static because it runs on the processing queue: it has no access to members that the main
    // thread may be changing. The pair holds the value and, on failure, the error; an empty error
    // means success even if the value is null.
    static std::pair<nlohmann::json, std::optional<ApiError>> decodeReply(const Pending& pending,
                                                                          const net::HttpResponse& response);
    // Static too, since the manager may have been replaced by the time the main loop gets to it.
    // SessionExpiry is passed in from the share that the completion kept.
    static void deliver(const Pending& pending, SessionExpiry& expiry, nlohmann::json value,
                        std::optional<ApiError> error);
    // The target is taken by value, so the path can be kept until the transfer ends. done receives
    // an optional path, and its users have to handle the empty one.
    void download(const std::string& url, std::filesystem::path target,
                  std::function<void(const std::optional<std::string>& savedPath)> done);

    // Shared and not owned alone, because each request's completion holds a share until its reply
    // has been dealt with, even if this object is gone by then.
    std::shared_ptr<SessionExpiry> expiry_;
    // Declared after expiry_ and therefore destroyed before it. Replacing the whole instance is
    // the way the clients are renewed; nothing here resets them singly.
    std::unique_ptr<Clients> clients_;
    // Weak, so the manager does not keep a closed screen alive. An expired pointer means that
    // nobody is listening.
    std::weak_ptr<HttpConnctionManagerDelegate> delegate_;
    // Unset means that no state was ever reported. Once set, it always holds some text, since each
    // network status assigns one.
    std::optional<std::string> netType_;
    // Seconds, read without a lock when a request is sent, which relies on the rule that this
    // class is called from the main thread.
    double timeoutInterval_ = net::HttpRequest::kDefaultTimeoutSeconds;
    // Declared last and so destroyed first: the observer's token goes before netType_, which the
    // observer writes through this.
    net::Reachability::ObserverToken reach_;
};

}  // namespace lumesca
