/*
 * Joins the tables of the separate areas into one vector of rows and one of kept lists. Each area
 * is a plain function without arguments that builds its table anew, so both functions here also
 * build fresh results at each call and share no state.
 */
#include "StackRows.h"

#include <iterator>

#include "ClassFeedHost.h"
#include "SchoolBag.h"
#include "SchoolCatalogue.h"
#include "SchoolFileHost.h"
#include "SchoolGateway.h"
#include "SchoolHomework.h"
#include "SchoolLibrary.h"
#include "SchoolMessageExtras.h"
#include "SchoolRecipients.h"
#include "SchoolReports.h"
#include "SchoolSearchPages.h"
#include "StackAccountRows.h"
#include "StackAppCampaignRows.h"
#include "StackCircles.h"
#include "StackClassLifeRows.h"
#include "StackClassroomRows.h"
#include "StackLegacyRows.h"
#include "StackMoreRows.h"
#include "StackPictures.h"
#include "StackProfileRows.h"
#include "StackShopCityRows.h"
#include "StackWebPageRows.h"

namespace lumesca::localstack {

std::vector<StackRow> everyStackRow() {
    std::vector<StackRow> rows;
    // The braces work only while the functions all have the same signature, as the loop variable's
    // type is deduced from them. Rows keep the order of this list, and nothing here drops or
    // reports a repeated name.
    for (auto area : {schoolGatewayRows,  schoolHomeworkRows, schoolCatalogueRows,    schoolLibraryRows,
                      schoolReportRows,   schoolBagRows,      schoolRecipientRows,    schoolFileRows,
                      classFeedRows,      stackAccountRows,   stackProfileRows,       stackClassroomRows,
                      stackClassLifeRows, stackCircleRows,    stackShopCityRows,      stackAppCampaignRows,
                      stackLegacyRows,    stackMoreRows,      schoolMessageExtraRows, stackPictureRows,
                      stackWebPageRows,   schoolSearchPageRows}) {
        // Held in a variable because both iterators must come from the same vector; the entries
        // are then moved out instead of copied.
        auto more = area();
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
}

std::vector<StackKeptList> everyKeptList() {
    std::vector<StackKeptList> lists;
    // An area that keeps lists has to appear here as well as above: its rows refer to lists by
    // name, and being in the row table alone does not bring the lists along.
    for (auto area : {stackLegacyKeptLists, stackClassLifeKeptLists, stackShopCityKeptLists,
                      stackMoreKeptLists, stackClassroomKeptLists, stackProfileKeptLists}) {
        auto more = area();
        lists.insert(lists.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return lists;
}

}  // namespace lumesca::localstack
