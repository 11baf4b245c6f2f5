/*
 * Answers whether a minute already has a labelled message by building its bucket key; an empty key
 * returns false without a database query.
 */
#include "foundation/LocalTimeUtil.h"

#include "foundation/sqliteADO.h"

namespace lumesca {

bool LocalTimeUtil::isShowTimeLabel_belongToTime(std::string_view timeText, std::string* bucketKey) {
    const std::string key = minuteBucketKey(timeText).value_or(std::string());
    if (bucketKey != nullptr) {
        *bucketKey = key;
    }
    return !key.empty() && sqliteADO::isHaveExistedShowtimeLabelMsg(key);
}

}  // namespace lumesca
