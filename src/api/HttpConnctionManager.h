#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
class Transport;
}  // namespace net

namespace lumesca {

class HttpConnctionManagerDelegate;
class SessionExpiry;

// The one object through which every feature talks to the servers.
//
// Each request carries its own absolute URL: a URL text that is not absolute resolves below the terminal
// gateway's "/Tarnwell/api/terminal/" folder (see ApiEndpoints::resolve), and nothing a request does changes
// where a later one goes. Every request sends "Accept: application/json", verifies HTTPS certificates, and
// the queued ones run at most 10 at once. Replies are decrypted and decoded on a processing queue; every
// callback and delegate call runs on the main loop.
//
// Call it from the main thread.
class HttpConnctionManager {
  public:
    using DownloadPathBlock = std::function<void(const std::optional<std::string>& localPath)>;
    using DownloadDictionaryBlock = std::function<void(const nlohmann::json& dictionary)>;

    static HttpConnctionManager& sharedInstance();
    // The next sharedInstance() sends through `transport` (a RecordingTransport, say); nothing goes back to
    // libcurl. Drops the current instance, cancelling what it still runs.
    static void useTransportForTesting(std::shared_ptr<net::Transport> transport);
    // Drops the current instance; the next one is built anew (over libcurl, reading LUMESCA_CA_FILE again).
    static void resetForTesting();

    HttpConnctionManager(const HttpConnctionManager&) = delete;
    HttpConnctionManager& operator=(const HttpConnctionManager&) = delete;
    ~HttpConnctionManager();

    // ---- Request primitives ----

    // Signed form POST; "ret" -500 or -1001 ends the session instead of calling back.
    ApiOperationPtr startNormalPostWith_paragram_successedBlock_failedBolck(std::string_view url,
                                                                            const ApiFields& fields,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure);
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
    ApiOperationPtr POSTWithAbsoluteUrl_parameters_success_failure(std::string_view absoluteUrl,
                                                                   const ApiFields& fields,
                                                                   SuccessBlock success, FailedBlock failure);
    // GETs outside the queue, replies parsed as plain JSON, no session check. The first percent-escapes the
    // URL text; the second sends it as given. The middle argument is not used.
    ApiOperationPtr startNormalGetWith_paragram_successedBlock_failedBolck(std::string_view url,
                                                                           const nlohmann::json& unused,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure);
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
    void startVoiceMulitDataPost_postFile_paragram_successedBlock_failedBolck(std::string_view url,
                                                                              std::optional<std::string> file,
                                                                              const ApiFields& fields,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure);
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
    double timeoutInterval() const { return timeoutInterval_; }

    // ---- Session, cancelling, network type, store lookups, raw scans ----

    // Posts `TOKEN_OUTDATE`.
    static void logoutForTokenOutdate();
    // Cancels the operation if it has not completed.
    void cancelAllReq(const ApiOperationPtr& operation);
    // Starts following the network state; netType() then tells "WiFi", the radio technology or "没有网络".
    void checkNetConnected();
    void reachabilityChanged(const net::NetworkState& state);
    std::optional<std::string> netType() const { return netType_; }

    // The App Store lookup of this application, and of any id. A failed lookup reports nothing.
    void checkVersion_failedBolck(SuccessBlock success, FailedBlock failure);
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
    void downloadAudioFile_url_downFileSuccessedBlock(const std::string& fileName, const std::string& url,
                                                      DownloadPathBlock callback);
    void downloadPictureFiel(const std::string& url);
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
    void getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure);
    void getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure);
    void getSubjectList_failedBolck(SuccessBlock success, FailedBlock failure);
    void
    sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& classroomIds, const std::string& userIds,
        const std::string& subjectId, const std::string& messageContent, const std::string& picUrls,
        const std::string& voiceUrl, const std::string& timing, std::int64_t voicenum,
        const std::string& voteJson, int issendself, SuccessBlock success, FailedBlock failure);
    void
    sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& groupIds, const std::string& groupTypes,
        const std::string& userIds, const std::string& userGroupIds, const std::string& userGroupTypes,
        const std::string& messageContent, const std::string& picUrls, const std::string& voiceUrl,
        const std::string& timing, std::int64_t voicenum, const std::string& msgId, int issendself,
        SuccessBlock success, FailedBlock failure);
    void getMessageDetail_type_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                       const std::string& type,
                                                                       const std::string& smsMessageType,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure);
    void getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& messageId, const std::string& type, const std::string& smsMessageType,
        const std::string& childrenId, SuccessBlock success, FailedBlock failure);
    void getMessageNewDetail_type_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                          const std::string& type,
                                                                          const std::string& smsMessageType,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure);
    void getOfficeMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& messageId, const std::string& type, const std::string& smsMessageType,
        const std::string& childrenId, SuccessBlock success, FailedBlock failure);
    void getMessageStutasList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                       FailedBlock failure);
    void resendmessage_ReceiverId_successBlock_failedBolck(const std::string& messageId,
                                                           const std::string& receiverId,
                                                           SuccessBlock success, FailedBlock failure);
    void deleteMessage_messageType_smsMessageType_successBlock_failedBolck(const std::string& messageId,
                                                                           const std::string& messageType,
                                                                           const std::string& smsMessageType,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure);
    void getMessageUnreadList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                       FailedBlock failure);
    void getMessageUnRePlyList_successBlock_failedBolck(const std::string& messageId, SuccessBlock success,
                                                        FailedBlock failure);
    void messageRead_userChildrenId_successBlock_failedBolck(const std::string& messageId,
                                                             const std::string& userChildrenId,
                                                             SuccessBlock success, FailedBlock failure);
    void messageReplied_userChildrenId_successBlock_failedBolck(const std::string& messageId,
                                                                const std::string& userChildrenId,
                                                                SuccessBlock success, FailedBlock failure);
    void sendVote_voteOption_childrenId_successBlock_failedBolck(const std::string& messageId,
                                                                 const std::string& voteOption,
                                                                 const std::string& childrenId,
                                                                 SuccessBlock success, FailedBlock failure);
    void getHomeSchoolGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure);
    void getOfficeGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure);
    void sendMessageAttachment_successedBlock_failedBolck(std::optional<std::string> picture,
                                                          SuccessBlock success, FailedBlock failure);
    void sendVoiceMessageAttachment_successedBlock_failedBolck(std::optional<std::string> voice,
                                                               SuccessBlock success, FailedBlock failure);
    void getRollAds_successBlock_failedBolck(const std::string& radsType, SuccessBlock success,
                                             FailedBlock failure);
    void getTopic_failedBolck(SuccessBlock success, FailedBlock failure);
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
    void GetCVDiscussCommentList_msgId_successBlock_failedBolck(const std::string& discussId,
                                                                const std::optional<std::string>& msgId,
                                                                SuccessBlock success, FailedBlock failure);
    void GetCVDiscussForwardList_msgId_successBlock_failedBolck(const std::string& discussId,
                                                                const std::optional<std::string>& msgId,
                                                                SuccessBlock success, FailedBlock failure);
    void AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
        const std::string& classId, const std::string& text, const std::string& imgPath,
        const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure);
    void AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
        const std::string& classId, const std::string& text, const std::string& forwardFlag,
        const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure);
    // Multipart on the class-space host, without session check; missing bytes fail.
    void uploadCVPicFile_withClassId_successedBlock_failedBolck(std::optional<std::string> picture,
                                                                const std::string& classId,
                                                                SuccessBlock success, FailedBlock failure);
    void uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
        std::optional<std::string> voice, const std::string& fileName, const std::string& userName,
        const std::string& oId, const std::string& classId, SuccessBlock success, FailedBlock failure);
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
    void tempGroupCreate_withGroupIds_successedBlock_failedBolck(const std::string& groupName,
                                                                 const std::string& groupIds,
                                                                 SuccessBlock success, FailedBlock failure);
    void sendVerifyCode_sendType_successedBlock_failedBolck(const std::string& account,
                                                            const std::string& smsType, SuccessBlock success,
                                                            FailedBlock failure);
    void openLattice_failedBolck(SuccessBlock success, FailedBlock failure);
    void checkVersionSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    void gettopicinfolist_withPages_successedBlock_failedBolck(std::int64_t pageSize, std::int64_t pages,
                                                               SuccessBlock success, FailedBlock failure);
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
    void registerNewWithTel_code_password_successedBlock_failedBolck(const std::string& tel,
                                                                     const std::string& code,
                                                                     const std::string& password,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure);
    void verifyClassCode_successedBlock_failedBlock(const std::string& classCode, SuccessBlock success,
                                                    FailedBlock failure);
    void getItemInfoList_Grade_successedBlock_failedBlock(const std::string& type, const std::string& grade,
                                                          SuccessBlock success, FailedBlock failure);
    void queryGradeAndClassWithSchool_id_successedBlock_failedBolck(const std::string& schoolId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure);
    void registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
        const std::string& name, const std::string& itemId, const std::string& type,
        const std::string& classId, const std::string& tel, SuccessBlock success, FailedBlock failure);
    void verifySecondParentCodeWithTel_phone_code_classid_successedBlock_failedBolck(
        const std::string& tel, const std::string& phone, const std::string& code, const std::string& classId,
        SuccessBlock success, FailedBlock failure);
    void registerSecondParentWithName_itemid_type_classid_tel_phone_successedBlock_failedBolck(
        const std::string& name, const std::string& itemId, const std::string& type,
        const std::string& classId, const std::string& tel, const std::string& phone, SuccessBlock success,
        FailedBlock failure);
    void getClassStatus_failedBolck(SuccessBlock success, FailedBlock failure);
    void getCorvathCityWithsuccessBlock_failedBolck(SuccessBlock success, FailedBlock failure);
    void getSchoolListWithCityID_Info_successBlock_failedBolck(const std::string& cityId,
                                                               const std::string& info, SuccessBlock success,
                                                               FailedBlock failure);
    void
    openEducationWithCityid_Schoolid_Gradeid_Classid_Relationshipid_Childname_Phone_successBlock_failedBolck(
        const std::string& cityId, const std::string& schoolId, const std::string& gradeId,
        const std::string& classId, const std::string& relationshipId, const std::string& childName,
        const std::string& phone, SuccessBlock success, FailedBlock failure);
    void JudgePhoneStringWithPhoneNum_successBlock_failedBolck(const std::string& phone, SuccessBlock success,
                                                               FailedBlock failure);
    void verifyPhone_Code_Type_Class_successedBlock_failedBlock(const std::string& tel,
                                                                const std::string& code,
                                                                const std::string& type,
                                                                const std::string& classId,
                                                                SuccessBlock success, FailedBlock failure);
    void registerInfo_ItemId_Password_Type_ClassId_Tel_successedBlock_failedBlock(
        const std::string& name, const std::string& itemId, const std::string& password,
        const std::string& type, const std::string& classId, const std::string& tel, SuccessBlock success,
        FailedBlock failure);
    void verifyCode_Tel_Phone_ClassId_successedBlock_failedBlock(const std::string& code,
                                                                 const std::string& tel,
                                                                 const std::string& phone,
                                                                 const std::string& classId,
                                                                 SuccessBlock success, FailedBlock failure);
    void getExveInfo_successedBlock_failedBlock(const std::string& registTel, SuccessBlock success,
                                                FailedBlock failure);
    void attenQel_StudentId_successedBlock_failedBlock(const std::string& tel, const std::string& studentId,
                                                       SuccessBlock success, FailedBlock failure);

  private:
    enum class ExpiryRule { None, Signed, Unsigned };
    enum class ReplyForm {
        Decoded,        // decrypted, or kept when not encrypted
        EncryptedOnly,  // decoded as above to accept it, then decrypted strictly
        Plain,          // JSON as it came
    };
    struct Clients;
    struct Pending;

    explicit HttpConnctionManager(std::shared_ptr<net::Transport> transport);

    ApiOperationPtr postForm(std::string url, std::string callersUrl, const ApiFields& fields,
                             ExpiryRule rule, SuccessBlock success, FailedBlock failure);
    ApiOperationPtr get(std::string url, SuccessBlock success, FailedBlock failure);
    void postSignedMultipart(std::string_view url, std::optional<std::string> file, const ApiFields& fields,
                             std::string_view fileName, std::string_view contentType, SuccessBlock success,
                             FailedBlock failure);
    // Unsigned multipart on the unlimited client, the file part after the fields, the reply decoded with
    // fallback, no session check. Missing bytes fail at the next loop turn.
    ApiOperationPtr postDirectUpload(std::string url, const ApiFields& fields,
                                     std::optional<std::string> file, std::string_view partName,
                                     bool isPicture, ReplyDecoder::TopLevel topLevel, SuccessBlock success,
                                     FailedBlock failure);
    ApiOperationPtr send(net::HttpRequest request, bool queued, Pending pending);
    static std::pair<nlohmann::json, std::optional<ApiError>> decodeReply(const Pending& pending,
                                                                          const net::HttpResponse& response);
    static void deliver(const Pending& pending, SessionExpiry& expiry, nlohmann::json value,
                        std::optional<ApiError> error);
    void download(const std::string& url, std::filesystem::path target,
                  std::function<void(const std::optional<std::string>& savedPath)> done);

    std::shared_ptr<SessionExpiry> expiry_;
    std::unique_ptr<Clients> clients_;
    std::weak_ptr<HttpConnctionManagerDelegate> delegate_;
    std::optional<std::string> netType_;
    double timeoutInterval_ = net::HttpRequest::kDefaultTimeoutSeconds;
    net::Reachability::ObserverToken reach_;
};

}  // namespace lumesca
