/*
 * Builds the school search as plain HTML from the fixed arrays below, without touching the store.
 * One handler serves both steps: a request without "area" gets the list of areas, and each link
 * there leads back to the same path with the area's id. Both pages pass through
 * schoolSearchDocument for their head, style and banner. They carry no script of their own, so
 * toRegisterInviteSchool has to be defined by whatever shows them.
 */
#include "SchoolSearchPages.h"

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/StringHtml.h"

namespace lumesca::localstack {
namespace {

using test::ServerReply;

// Both the name the row is registered under and the base of the links, so a tap comes back to
// schoolSearchPage.
constexpr std::string_view kSchoolSearchPath = "/Tarnwell/ucenter/html5/indexNew";

// The views point at string literals, which live as long as the program. An areaId that matches no
// SearchArea leaves the school off every page.
struct SearchSchool {
    std::string_view id;
    std::string_view name;
    std::string_view areaId;
};

struct SearchArea {
    std::string_view id;
    std::string_view name;
};

constexpr std::array kSearchAreas{SearchArea{"1", "城关区"}, SearchArea{"2", "新区"}};

constexpr std::array kSearchSchools{
    SearchSchool{"101", "实验小学", "1"},
    SearchSchool{"102", "育才小学", "1"},
    SearchSchool{"103", "新区第一小学", "2"},
};

constexpr std::string_view kSchoolSearchStyle = R"css(
body { margin: 0; background: #f4f6f5; color: #333333; font-size: 15px; line-height: 1.6; }
.banner { background: #36c5a8; color: #ffffff; padding: 14px 16px; }
.banner h1 { margin: 0; font-size: 18px; }
.banner p { margin: 2px 0 0 0; font-size: 13px; }
.list { background: #ffffff; margin: 10px 0; border-top: 1px solid #e3e8e6; }
.row { display: block; padding: 12px 16px; border-bottom: 1px solid #e3e8e6; color: #333333;
       text-decoration: none; }
.note { color: #888888; font-size: 13px; padding: 0 16px; }
.back { display: block; padding: 10px 16px; color: #2a9c85; text-decoration: none; }
)css";

std::string escaped(std::string_view text) {
    return StringHtml::htmlEscapedString(std::string(text));
}

// The banner is escaped here and must arrive as plain text, while `body` goes in as it is, so its
// builder escapes the names it contains.
ServerReply schoolSearchDocument(std::string_view banner, const std::string& body) {
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, "
        "initial-scale=1\"><title>选择学校</title><style>";
    page += kSchoolSearchStyle;
    page += "</style></head><body><div class=\"banner\"><h1>";
    page += escaped(banner);
    page += "</h1><p>找到孩子所在的学校，再选择年级和班级</p></div>";
    page += body;
    page += "</body></html>\n";
    return ServerReply::rawText(std::move(page), "text/html;charset=UTF-8");
}

// The areas, each a link to its schools. "附近学校" is what the service's page offers where the phone's
// place is known; without it the page's script leaves the area "undefined", an address the client refuses.
ServerReply schoolSearchAreas() {
    std::string body = "<p class=\"note\">请选择学校所在地区</p><div class=\"list\">";
    for (const auto& area : kSearchAreas) {
        body += "<a class=\"row\" href=\"" + std::string(kSchoolSearchPath) +
                "?area=" + std::string(area.id) + "\">" + escaped(area.name) + "</a>";
    }
    body +=
        "<a class=\"row\" href=\"" + std::string(kSchoolSearchPath) + "?area=undefined\">附近学校</a></div>";
    return schoolSearchDocument("查找学校", body);
}

// The area's schools: a tap on one hands it to the client.
ServerReply schoolSearchSchools(const SearchArea& area) {
    std::string body = "<p class=\"note\">" + escaped(area.name) + "的学校</p><div class=\"list\">";
    for (const auto& school : kSearchSchools) {
        // Area "1" lists schools 101 and 102, area "2" only 103.
        if (school.areaId == area.id) {
            // The id goes first and the name second, as in toRegisterInviteSchool('101', '实验小学').
            body += "<div class=\"row\" onclick=\"toRegisterInviteSchool('" + std::string(school.id) +
                    "', '" + escaped(school.name) + "');\">" + escaped(school.name) + "</div>";
        }
    }
    body += "</div><a class=\"back\" href=\"" + std::string(kSchoolSearchPath) + "\">其他地区</a>";
    return schoolSearchDocument(area.name, body);
}

ServerReply schoolSearchPage(const StackRequest& request) {
    const auto areaId = request.call.field("area");
    if (!areaId) {
        return schoolSearchAreas();
    }
    for (const auto& area : kSearchAreas) {
        if (area.id == *areaId) {
            return schoolSearchSchools(area);
        }
    }
    // An area that is not in the list ends here, "undefined" included, should such a request
    // arrive.
    return ServerReply::httpError(404);
}

}  // namespace

// The row asks for no session, as the handler reads nothing but "area" from the call.
std::vector<StackRow> schoolSearchPageRows() {
    return {
        {.name = kSchoolSearchPath, .reply = schoolSearchPage, .session = StackRow::Session::None},
    };
}

}  // namespace lumesca::localstack
