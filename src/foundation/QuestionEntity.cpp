/*
 * Fills a question record from a JSON dictionary. Every field is assigned on each call, so filling
 * the same record again keeps nothing of the previous question.
 */
#include "foundation/QuestionEntity.h"

#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

void QuestionEntity::setEntityWithDict(const nlohmann::json& dictionary) {
    questionType = integerForKey(dictionary, "type");
    titleStr = stringForKey(dictionary, "title");
    itemid = stringForKey(dictionary, "itemid");
    questionid = stringForKey(dictionary, "questionid");
    options_url = stringForKey(dictionary, "options_url");
    title_url = stringForKey(dictionary, "title_url");
    answer = stringForKey(dictionary, "answer");
    myanswer = stringForKey(dictionary, "myanswer");
    analysis = stringForKey(dictionary, "analysis");
    analysis_url = stringForKey(dictionary, "analysis_url");
    // When the helper finds no array, an empty one is stored, so code that loops over the options
    // needs no null check.
    options = dtoArrayForKey(dictionary, "options").value_or(nlohmann::json::array());
}

}  // namespace lumesca
