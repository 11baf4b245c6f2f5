#include "StackRows.h"

#include <iterator>

#include "ClassFeedHost.h"
#include "SchoolBag.h"
#include "SchoolCatalogue.h"
#include "SchoolFileHost.h"
#include "SchoolGateway.h"
#include "SchoolHomework.h"
#include "SchoolLibrary.h"
#include "SchoolRecipients.h"
#include "SchoolReports.h"

namespace lumesca::localstack {

std::vector<StackRow> everyStackRow() {
    std::vector<StackRow> rows;
    for (auto area : {schoolGatewayRows, schoolHomeworkRows, schoolCatalogueRows, schoolLibraryRows,
                      schoolReportRows, schoolBagRows, schoolRecipientRows, schoolFileRows, classFeedRows}) {
        auto more = area();
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
}

}  // namespace lumesca::localstack
