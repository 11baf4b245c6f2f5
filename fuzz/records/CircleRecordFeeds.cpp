// The topic circles' records: the circle list, a circle's posts, a post's comments, and the user's own
// posts and replies. Each list has one row per element of the reply's "data" array, whatever it holds.
#include "RecordFeeds.h"

#include "circles/CircleSecondModel.h"
#include "circles/CommentModel.h"
#include "circles/MyPostModel.h"
#include "circles/TopCircleModel.h"

namespace reply_records {

void feedCircleRecords(const nlohmann::json& value) {
    using namespace lumesca;
    requireRecord(TopCircleModel::listFrom(value).size() == elementCount(value));
    requireRecord(CircleSecondModel::listFrom(value).size() == elementCount(value));
    requireRecord(CommentModel::listFrom(value).size() == elementCount(value));
    requireRecord(MyPostModel::listFrom(value).size() == elementCount(value));
    requireRecord(MyReplyModel::listFrom(value).size() == elementCount(value));
    TopCircleModel::fromItem(value);
    CircleSecondModel::initWithItem(value);
    CommentModel::fromItem(value);
    MyPostModel::fromItem(value);
    MyReplyModel::fromItem(value);
}

}  // namespace reply_records
