/*
 * Fetches one page of the user's posts or replies and turns the raw answer into records for the
 * caller. Both requests share one answer handler, instantiated by model type, so they differ only
 * in the endpoint called and the model that parses the items.
 */
#include "circles/MyCardsPages.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"

namespace lumesca {
namespace {

constexpr const char* kMyCardsPageSize = "10";

template <class Model>
SuccessBlock myCardsAnswer(typename MyCardsPagesTypes<Model>::Answered answered) {
    return [answered = std::move(answered)](const nlohmann::json& reply) {
        if (!isReplySuccess(reply)) {
            answered(std::nullopt);
            return;
        }
        // A reply without "data" yields a JSON null here, which listFrom turns into an empty list.
        // The caller thus sees an accepted page with no records, distinct from the nullopt of a
        // refused one.
        answered(Model::listFrom(reply.value("data", nlohmann::json())));
    };
}

}  // namespace

void MyCardsPages<MyPostModel>::request(const std::string& search, const std::string& page, Answered answered,
                                        std::function<void()> failed) {
    HttpConnctionManager::sharedInstance().getMyCardsWith_PageSize_Page_successBlock_failedBlock(
        search, kMyCardsPageSize, page, myCardsAnswer<MyPostModel>(std::move(answered)),
        [failed = std::move(failed)](const ApiOperationPtr&, const ApiError&) { failed(); });
}

void MyCardsPages<MyReplyModel>::request(const std::string& search, const std::string& page, Answered answered,
                                         std::function<void()> failed) {
    HttpConnctionManager::sharedInstance().getMyReplyCardsWith_PageSize_Page_successBlock_failedBlock(
        search, kMyCardsPageSize, page, myCardsAnswer<MyReplyModel>(std::move(answered)),
        [failed = std::move(failed)](const ApiOperationPtr&, const ApiError&) { failed(); });
}

}  // namespace lumesca
