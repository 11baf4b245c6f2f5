/*
 * Fills an answer from a JSON dictionary through the shared getters, overwriting what an earlier
 * fill left.
 */
#include "foundation/AnswerEntity.h"

#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {

void AnswerEntity::setEntityWithDict(const nlohmann::json& dictionary) {
    answer_usrname = stringForKey(dictionary, "answer_usrname");
    answer_id = stringForKey(dictionary, "answer_id");
    answer_usrid = stringForKey(dictionary, "answer_usrid");
    // Looks up by answer_usrid, so it must stay below the line that reads it.
    answer_usraavatar = LoginUserUtil::imageOfUserWith(answer_usrid);
    answer_discussioncount = stringForKey(dictionary, "answer_discussioncount");
    answer_date = stringForKey(dictionary, "answer_date");
    answer_zan_current = stringForKey(dictionary, "answer_zan_current");
    answer_content = stringForKey(dictionary, "answer_content");
    // Without an array under the key the field becomes an empty array, so images of an earlier
    // fill do not linger.
    answer_imgs = dtoArrayForKey(dictionary, "answer_imgs").value_or(nlohmann::json::array());
    answer_zancount = stringForKey(dictionary, "answer_zancount");
}

}  // namespace lumesca
