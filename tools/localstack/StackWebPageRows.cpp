/*
 * Answers the HTML pages that the client opens by address, as table rows that need no session.
 * Fixed pages come from an array of titles and bodies; article pages are built from a row of the
 * school's news table, found by an id in the request. Both kinds end in the same document frame,
 * where the placeholders for the file host are filled in. A request whose article cannot be found,
 * for whatever reason, gets a 404.
 */
#include "StackWebPageRows.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SchoolStore.h"
#include "StackContent.h"
#include "foundation/Bytes.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/StringHtml.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Base64.h"

namespace lumesca::localstack {
namespace {

using test::ServerReply;

// What every page shares: a phone-width layout in the service's green.
constexpr std::string_view kStackWebPageStyle = R"css(
body { margin: 0; background: #f4f6f5; color: #333333; font-size: 15px; line-height: 1.6; }
.banner { background: #36c5a8; color: #ffffff; padding: 16px; }
.banner h1 { margin: 0; font-size: 20px; }
.banner p { margin: 4px 0 0 0; font-size: 13px; }
.card { background: #ffffff; margin: 10px; padding: 12px; border: 1px solid #e3e8e6; border-radius: 6px; }
.card h2 { margin: 0 0 6px 0; font-size: 16px; color: #222222; }
.note { color: #888888; font-size: 13px; }
.button { background: #36c5a8; color: #ffffff; padding: 6px 14px; border-radius: 4px; }
.picture { width: 80px; height: 80px; float: left; margin: 0 12px 6px 0; }
.clear { clear: both; }
table { width: 100%; border-collapse: collapse; background: #ffffff; font-size: 13px; }
th { background: #e8f7f3; color: #2a9c85; padding: 6px 2px; border: 1px solid #d5e6e1; }
td { text-align: center; padding: 8px 2px; border: 1px solid #e3e8e6; }
article { background: #ffffff; padding: 16px; }
article h1 { margin: 0 0 8px 0; font-size: 20px; color: #222222; }
article img { width: 100%; margin: 12px 0; }
)css";

// The title is escaped here but the body goes in as it is, because it is markup. Whoever builds a
// body from stored text must escape that text first, as stackWebPageArticleReply does.
std::string stackWebPageDocument(std::string_view title, std::string_view body) {
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    page += StringHtml::htmlEscapedString(title);
    page += "</title><style>";
    page += kStackWebPageStyle;
    page += "</style></head><body>";
    page += body;
    page += "</body></html>\n";
    return page;
}

ServerReply stackWebPageReply(const StackSchool& school, std::string_view title, std::string_view body) {
    // The placeholders are filled in over the finished document, so "{art}" works in a body put
    // together at run time just as it does in a fixed one.
    return ServerReply::rawText(stackContentText(stackWebPageDocument(title, body), school),
                                "text/html;charset=UTF-8");
}

// A page whose text is the same for everyone: its title and body ("{art}" names the file host's drawn
// pictures).
struct StackWebPage {
    std::string_view path;
    StackHost host;
    // Plain text, escaped when the page is built.
    std::string_view title;
    // Ready HTML, sent without escaping, so a literal "<" or "&" in its text has to be written as
    // an entity.
    std::string_view body;
};

// An entry here is all a new fixed page needs, since stackWebPageRows makes a row from each. Its
// path must be new on its host, because the StackTable constructor throws when two exact rows
// share a name there.
constexpr std::array kStackWebPages{
    StackWebPage{"/Tarnwell/ucenter/appsyllabus/appKcb", StackHost::Gateway, "课程表", R"html(
<div class="banner"><h1>我的课程表</h1><p>2026-2027学年第一学期 · 王老师</p></div>
<div class="card"><table>
<tr><th>节次</th><th>周一</th><th>周二</th><th>周三</th><th>周四</th><th>周五</th></tr>
<tr><td>1</td><td>语文<br>一(1)班</td><td>语文<br>一(2)班</td><td>语文<br>一(1)班</td><td>早读</td><td>语文<br>一(1)班</td></tr>
<tr><td>2</td><td>语文<br>一(2)班</td><td>语文<br>一(1)班</td><td></td><td>语文<br>一(1)班</td><td>语文<br>一(2)班</td></tr>
<tr><td>3</td><td></td><td>班会<br>一(1)班</td><td>语文<br>一(2)班</td><td>语文<br>一(2)班</td><td></td></tr>
<tr><td>4</td><td>阅读<br>一(1)班</td><td></td><td>书法<br>一(2)班</td><td></td><td>阅读<br>一(2)班</td></tr>
<tr><td>5</td><td></td><td>教研</td><td></td><td>阅读<br>一(1)班</td><td></td></tr>
<tr><td>6</td><td>写字<br>一(2)班</td><td></td><td>写字<br>一(1)班</td><td></td><td>教研</td></tr>
</table></div>
<div class="card"><h2>作息时间</h2><p class="note">上午第1节 8:00-8:40，第2节 8:50-9:30，课间操 9:30-10:00，第3节 10:00-10:40，第4节 10:50-11:30；下午第5节 14:00-14:40，第6节 14:50-15:30。</p></div>
)html"},
    StackWebPage{"/Tarnwell/ucenter/appsyllabus/appKcbByClass", StackHost::Gateway, "课程表", R"html(
<div class="banner"><h1>一年级1班课程表</h1><p>2026-2027学年第一学期 · 班主任 王老师</p></div>
<div class="card"><table>
<tr><th>节次</th><th>周一</th><th>周二</th><th>周三</th><th>周四</th><th>周五</th></tr>
<tr><td>1</td><td>语文</td><td>数学</td><td>语文</td><td>英语</td><td>语文</td></tr>
<tr><td>2</td><td>数学</td><td>语文</td><td>数学</td><td>语文</td><td>数学</td></tr>
<tr><td>3</td><td>英语</td><td>班会</td><td>音乐</td><td>数学</td><td>体育</td></tr>
<tr><td>4</td><td>阅读</td><td>美术</td><td>书法</td><td>科学</td><td>阅读</td></tr>
<tr><td>5</td><td>体育</td><td>科学</td><td>英语</td><td>阅读</td><td>美术</td></tr>
<tr><td>6</td><td>写字</td><td>音乐</td><td>写字</td><td>体育</td><td>班队活动</td></tr>
</table></div>
<div class="card"><h2>温馨提示</h2><p class="note">周一、周五有体育课，请穿运动鞋；周四科学课请带放大镜。放学时间为下午15:40，请家长准时接孩子。</p></div>
)html"},
    StackWebPage{"/Tarnwell/ucenter/appsyllabus/secondFamilyList", StackHost::Gateway, "第二个家长开通有礼",
                 R"html(
<div class="banner"><h1>第二个家长开通有礼</h1><p>爸爸妈妈一起关注孩子的成长</p></div>
<div class="card"><img class="picture" src="{art}second-parent-gift.png"><h2>活动内容</h2>
<p>为孩子开通第二个家长帐号，两位家长都能收到老师的通知、作业和成绩评语，开通即送30天同步课堂体验。</p><div class="clear"></div></div>
<div class="card"><h2>如何开通</h2><p>1. 在“我的”页面选择“家庭成员”；<br>2. 输入另一位家长的手机号码；<br>3. 对方收到短信后登录，即可开通。</p>
<p><span class="button">立即邀请</span></p></div>
<div class="card"><h2>活动规则</h2><p class="note">活动时间：2026年9月1日至2027年1月31日。每个孩子限开通一个第二家长帐号，体验到期后可自愿续订。</p></div>
)html"},
    StackWebPage{"/Tarnwell/resource/prizeCenter/index", StackHost::Gateway, "领奖中心", R"html(
<div class="banner"><h1>领奖中心</h1><p>参加活动赢取的奖品都在这里</p></div>
<div class="card"><img class="picture" src="{art}prize-book.png"><h2>儿童绘本一套</h2>
<p class="note">秋季签到活动 · 2026-09-30 获得</p><p><span class="button">立即领取</span></p><div class="clear"></div></div>
<div class="card"><img class="picture" src="{art}prize-flow.png"><h2>500M 手机流量</h2>
<p class="note">摇一摇活动 · 2026-10-15 获得</p><p class="note">已领取，已充值到您的手机</p><div class="clear"></div></div>
<div class="card"><img class="picture" src="{art}prize-pen.png"><h2>书法练习笔</h2>
<p class="note">亲子阅读月 · 2026-11-02 获得</p><p><span class="button">立即领取</span></p><div class="clear"></div></div>
<div class="card"><h2>领奖说明</h2><p class="note">实物奖品将在领取后7个工作日内寄出；流量奖品领取后24小时内到账。如有疑问请拨打客服电话10086。</p></div>
)html"},
    StackWebPage{"/Tarnwell/ucenter/experience/index", StackHost::Gateway, "经验值", R"html(
<div class="banner"><h1>我的经验值</h1><p>当前等级 LV5 · 经验值 1260</p></div>
<div class="card"><h2>距离下一级</h2><p>再获得 240 经验值即可升到 LV6，解锁专属头像框。</p></div>
<div class="card"><h2>如何获得经验值</h2>
<p>每日登录 +5<br>发布通知或作业 +10<br>班级空间发布动态 +5<br>评论或点赞 +2<br>参加签到活动 +20</p></div>
<div class="card"><h2>最近记录</h2>
<p class="note">12月05日 发布作业 +10<br>12月04日 每日登录 +5<br>12月03日 班级空间发布动态 +5<br>12月01日 发布通知 +10</p></div>
)html"},
    StackWebPage{"/Tarnwell/api/terminalOpt/toZTC", StackHost::Gateway, "家校直通车", R"html(
<div class="banner"><h1>家校直通车</h1><p>老师、家长随时沟通</p></div>
<div class="card"><img class="picture" src="{art}promotion-bus.png"><h2>开通家校直通车</h2>
<p>通知、作业、成绩评语第一时间送达，每月仅需3元，首月免费。</p><div class="clear"></div></div>
<div class="card"><p><span class="button">立即开通</span></p><p class="note">开通后可随时在“我的”页面退订。</p></div>
)html"},
    StackWebPage{"/Tarnwell/api/pay/h5/app", StackHost::Gateway, "订购确认", R"html(
<div class="banner"><h1>订购确认</h1><p>请核对订购信息</p></div>
<div class="card"><h2>应用服务</h2><p>服务期限：一个月<br>资费：5元/月，从话费中扣除<br>订购后立即生效，可随时退订。</p></div>
<div class="card"><p><span class="button">确认订购</span></p><p class="note">点击确认即表示您同意《增值业务服务协议》。</p></div>
)html"},
    StackWebPage{"/Tarnwell/kxzx_static.html", StackHost::Gateway, "详情", R"html(
<div class="banner"><h1>课外资讯会员</h1><p>精选课程，名师讲解</p></div>
<div class="card"><h2>会员权益</h2><p>1. 所有精品课程免费观看；<br>2. 课程资料免费下载；<br>3. 每月一次名师在线答疑。</p></div>
<div class="card"><h2>资费</h2><p>10元/月，从话费中扣除，开通后立即生效，可随时退订。</p></div>
)html"},
    StackWebPage{"/Tarnwell/html/ucenter/callamend/pop.html", StackHost::WebPages, "资费说明", R"html(
<div class="card"><h2>亲情通话资费说明</h2>
<p>套餐内每月可与孩子的老师和家长免费通话60分钟，超出部分每分钟0.1元。</p>
<p class="note">通话时长每月1日清零，不累计到下月。</p></div>
)html"},
    StackWebPage{"/quinta/dzxy/khd_dzxy_teacher.jsp", StackHost::WebPages, "Lattice通话", R"html(
<div class="banner"><h1>Lattice通话</h1><p>班级网络 · 老师专享</p></div>
<div class="card"><h2>服务介绍</h2><p>开通后，老师每月可免费拨打本班家长电话200分钟，家长来电也不收费，沟通更方便。</p></div>
<div class="card"><h2>开通方式</h2><p>点击下方“确定”即可开通，学校统一付费，老师无需承担任何费用。</p></div>
)html"},
};

// A reply builder is a bare function pointer and cannot carry its page along, so the page is found
// again from the row. The host is compared too, as the same path may stand on two hosts. The
// pointer leads into the constant array and stays good for the whole run.
const StackWebPage* stackWebPageOfRow(const StackRow& row) {
    for (const StackWebPage& page : kStackWebPages) {
        if (page.path == row.name && page.host == row.host) {
            return &page;
        }
    }
    return nullptr;
}

// The rows that use this builder are made from the same array the search goes through, so the page
// is found for them; the 404 covers a row set up with this builder by other means.
ServerReply stackWebPageFixed(const StackRequest& request) {
    const StackWebPage* page = stackWebPageOfRow(request.row);
    return page == nullptr ? ServerReply::httpError(404)
                           : stackWebPageReply(request.school, page->title, page->body);
}

// ---- News detail pages, made from the school's news ----

struct StackWebPageNews {
    // The fields stand in the order of the columns that stackWebPageFindNews selects, which fills
    // them by position.
    std::int64_t id = 0;
    std::string title;
    std::string publishedAt;
    std::int64_t browsed = 0;
    // Comes from the content column and may be empty, in which case the page leaves its paragraph
    // out.
    std::string summary;
};

// What each seeded article says beyond its summary.
struct StackWebPageArticle {
    std::int64_t id;
    std::string_view text;
};

// The ids are those of the news table, which is where the title, date and summary come from; only
// the longer text is kept here. It is plain text and is escaped when the page is made.
constexpr std::array kStackWebPageArticles{
    StackWebPageArticle{501,
                        "新学期将于9月1日正式开学。报到当天上午8:00前到校，请带好暑假作业和新学期课本。"
                        "开学第一周以常规养成教育为主，各班将召开家长会，具体时间由班主任另行通知。"},
    StackWebPageArticle{502,
                        "寒假将至，请家长提醒孩子注意交通安全、用火用电安全和防溺水安全，不去冰面玩耍，"
                        "燃放烟花爆竹须有大人陪同。假期里合理安排作息，每天坚持阅读和锻炼。"},
    StackWebPageArticle{601,
                        "市图书馆少儿阅览室即日起对外开放，提供图书三万余册，周二至周日9:00-17:00开放，"
                        "凭读者证可免费借阅，每人每次限借5册。"},
    StackWebPageArticle{602,
                        "本周六、周日科技馆推出“亲子科学日”活动，家长和孩子可一起参加机器人搭建、"
                        "天文观测等体验项目，名额有限，请提前在科技馆公众号预约。"},
    StackWebPageArticle{603,
                        "全市中小学冬季运动会将于12月20日在市体育中心举行，设跳绳、踢毽子、拔河等项目，"
                        "各校代表队请于12月15日前完成报名。"},
    StackWebPageArticle{701,
                        "本次共读选用绘本《猜猜我有多爱你》，由图书馆老师带领家长和孩子一起朗读、"
                        "表演和手工制作，适合3至8岁的孩子参加。"},
    StackWebPageArticle{702,
                        "科技馆工作人员将指导孩子完成“会跳舞的盐”“自制彩虹”等小实验，"
                        "每组家庭限一名孩子和一位家长，请穿方便活动的衣服。"},
};

std::string_view stackWebPageArticleText(std::int64_t id) {
    for (const auto& article : kStackWebPageArticles) {
        if (article.id == id) {
            return article.text;
        }
    }
    // News without an entry above still gets a full page, with this general sentence in place of
    // the longer text.
    return "详细内容请关注后续报道。";
}

// Takes a text only if the whole of it is a decimal number that fits in 64 bits. "601" gives 601,
// while "601a" stops before the "a" and gives nothing. An empty text, a leading space or plus sign
// and a number too large give nothing either. A minus sign is accepted, so the caller may get a
// negative id.
std::optional<std::int64_t> stackWebPageNewsId(std::string_view text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

// Takes the id as an optional so that callers can hand over the result of stackWebPageNewsId
// unchecked. An unreadable id and an id with no news then come out the same way, as nothing.
std::optional<StackWebPageNews> stackWebPageFindNews(const StackSchool& school,
                                                     std::optional<std::int64_t> id) {
    if (!id) {
        return std::nullopt;
    }
    // The id is bound to the "?" and is not made part of the SQL text. The plus before the lambda
    // turns it into a plain function pointer.
    return school.store.firstOf(
        "SELECT id, title, published_at, browse_num, content FROM news WHERE id = ?",
        +[](const SqliteStatement& row) {
            // The numbers are column positions in the SELECT above, counted from 0, so a change to
            // the order there must be made here as well.
            return StackWebPageNews{row.integer(0), row.text(1), row.text(2), row.integer(3), row.text(4)};
        },
        *id);
}

// Builds the page for both the featured news and the city channel; pageTitle is the document's
// title, while the heading inside the page is the article's own.
ServerReply stackWebPageArticleReply(const StackSchool& school, const std::optional<StackWebPageNews>& news,
                                     std::string_view pageTitle) {
    if (!news) {
        return ServerReply::httpError(404);
    }
    // The texts from the store are escaped one by one as the markup grows around them; the two
    // numbers need no escaping. The picture is named after the id: news 601 asks for
    // "{art}news-page-601.png", and stackWebPageReply later puts the file host's folder in place
    // of "{art}".
    std::string body = "<article><h1>" + StringHtml::htmlEscapedString(news->title) +
                       "</h1><p class=\"note\">" + StringHtml::htmlEscapedString(news->publishedAt) +
                       " · 浏览 " + std::to_string(news->browsed) + "</p><img src=\"{art}news-page-" +
                       std::to_string(news->id) + ".png\">";
    if (!news->summary.empty()) {
        body += "<p>" + StringHtml::htmlEscapedString(news->summary) + "</p>";
    }
    body += "<p>" + StringHtml::htmlEscapedString(stackWebPageArticleText(news->id)) + "</p></article>";
    return stackWebPageReply(school, pageTitle, body);
}

// The featured news: "aid" names the article.
ServerReply stackWebPageFeaturedNews(const StackRequest& request) {
    // A request without "aid" is read as an empty text, which is no number, so it ends in the same
    // 404 as an unknown article.
    const auto id = stackWebPageNewsId(request.call.field("aid").value_or(""));
    return stackWebPageArticleReply(request.school, stackWebPageFindNews(request.school, id), "资讯详情");
}

// The city channel's details, one path for each kind of item, with the title of that kind.
struct StackWebPageCityKind {
    std::string_view path;
    std::string_view title;
};

// Each path becomes a row in stackWebPageRows, and stackWebPageCityDetail goes through the same
// entries to choose the title. All three kinds read their items from the one news table.
constexpr std::array kStackWebPageCityKinds{
    StackWebPageCityKind{"/Tarnwell/resource/cityChannel/infoDetail", "资讯详情"},
    StackWebPageCityKind{"/Tarnwell/resource/cityChannel/activityDetail", "活动详情"},
    StackWebPageCityKind{"/Tarnwell/resource/cityChannel/resourceDetail", "资源详情"},
};

// The server's side of the client's ads encryption: 3DES-CBC with the ads key, Base64.
std::optional<std::string> stackWebPageAdsPlain(std::string base64Text) {
    // The query reader drops the "=" padding of a value; the Base64 reader wants it.
    base64Text.append((4 - base64Text.size() % 4) % 4, '=');
    // By now a text of 22 characters has gained (4 - 22 % 4) % 4 = 2 signs and is 24 long. The
    // outer remainder keeps a length that already divides by 4 from gaining four more.
    const auto cipherText = os::base64Decode(base64Text);
    if (!cipherText) {
        return std::nullopt;
    }
    // The key and the starting vector come from the shared configuration, so the client has to
    // encrypt with the same pair; a parameter made with others does not decrypt to the text it was
    // made from.
    const auto keys = Config::shared().crypto();
    const auto plain =
        cipher::tripleDesCbc(cipher::Direction::Decrypt, bytesOf(*cipherText), keys.adsKey, keys.iv);
    // A failed decryption is handed on as nothing, just like text that is not Base64, so the
    // caller has one case to handle.
    return plain ? std::optional<std::string>(textOf(*plain)) : std::nullopt;
}

// "param" is "userId,itemId" encrypted with the ads key.
ServerReply stackWebPageCityDetail(const StackRequest& request) {
    const auto plain = stackWebPageAdsPlain(request.call.field("param").value_or(""));
    // npos stands both for a parameter that could not be decrypted and for a text without a comma.
    // That is why the next line may use plain once a comma was found. The search runs from the
    // end, so the item id is what follows the last comma.
    const auto comma = plain ? plain->rfind(',') : std::string::npos;
    // For the text "12,601" the comma is at 2, so the part from 3 on, "601", is read and gives the
    // id 601.
    const auto id = comma == std::string::npos ? std::nullopt : stackWebPageNewsId(plain->substr(comma + 1));
    // Stands only if the row's name is none of the city paths; the rows made below take their
    // names from that same array, so for them the loop replaces it.
    std::string_view title = "详情";
    for (const auto& kind : kStackWebPageCityKinds) {
        if (kind.path == request.row.name) {
            title = kind.title;
        }
    }
    return stackWebPageArticleReply(request.school, stackWebPageFindNews(request.school, id), title);
}

}  // namespace

// The names in the rows are views into the constant arrays or string literals, which last for the
// whole run, so the rows may be copied and kept freely.
std::vector<StackRow> stackWebPageRows() {
    std::vector<StackRow> rows;
    for (const StackWebPage& page : kStackWebPages) {
        // The initialisers must follow the order in which StackRow declares its fields. The match
        // is left at Exact, which the duplicate check in StackTable relies on to see these paths.
        rows.push_back({.name = page.path,
                        .host = page.host,
                        .reply = stackWebPageFixed,
                        .session = StackRow::Session::None});
    }
    for (const auto& kind : kStackWebPageCityKinds) {
        // No host is given, so these rows go to the Gateway, the default in StackRow. The row's
        // name is the path without its query, and the builder reads "param" from the call.
        rows.push_back(
            {.name = kind.path, .reply = stackWebPageCityDetail, .session = StackRow::Session::None});
    }
    // One path serves all featured articles, with "aid" telling them apart, so this row too stays
    // on the default host with an exact name.
    rows.push_back({.name = "/Tarnwell/api/client/h5detailview",
                    .reply = stackWebPageFeaturedNews,
                    .session = StackRow::Session::None});
    return rows;
}

}  // namespace lumesca::localstack
