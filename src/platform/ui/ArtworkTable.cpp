#include <algorithm>

#include "platform/ui/Artwork.h"

// The table of the app's own pictures. Each line is one name the screens ask for, drawn in one plain style:
// icons from the Material Design icon font in the navigation bar's green or the Parts' greys, green and grey
// buttons that stretch, white and green chat bubbles, grey default avatars and photo placeholders, and
// full-screen pages for the launch and introduction screens. To add a picture, add a line here.
namespace ui {
namespace {

constexpr std::uint32_t kGreen = 0x35C3A9FF;        // the navigation bar
constexpr std::uint32_t kBubbleGreen = 0xA0E75AFF;  // a sent message, readable with dark text
constexpr std::uint32_t kGrey = 0xBCBCBCFF;
constexpr std::uint32_t kDarkGrey = 0x747F8BFF;
constexpr std::uint32_t kLightGrey = 0xE6E6E6FF;
constexpr std::uint32_t kPlaceholderGrey = 0xF3F4F6FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xF04B4BFF;
constexpr std::uint32_t kOrange = 0xF5A623FF;
constexpr std::uint32_t kShade = 0x000000A0;

// A glyph alone, `side` points square.
constexpr ArtworkSpec icon(std::string_view name, double side, std::string_view glyph, std::uint32_t colour) {
    return {.name = name, .size = {side, side}, .glyph = glyph, .glyphColour = colour, .glyphSize = side};
}

// A stretchable button background: rounded corners inside 10-point caps.
constexpr ArtworkSpec button(std::string_view name, std::uint32_t fill) {
    return {.name = name,
            .size = {40, 40},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 5,
            .caps = {10, 10, 10, 10}};
}

// A chat bubble; the code stretches it with a left cap of 13 to 17 and a top cap of 23 to 26 points.
constexpr ArtworkSpec bubble(std::string_view name, ArtworkShape shape, std::uint32_t fill) {
    return {.name = name,
            .size = {40, 40},
            .shape = shape,
            .fill = fill,
            .stroke = 0xDDDDDDFF,
            .strokeWidth = 0.5,
            .radius = 8,
            .caps = {26, 17, 13, 22}};
}

constexpr ArtworkSpec panel(std::string_view name, double side, std::uint32_t fill) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 8,
            .caps = {10, 10, 10, 10}};
}

// A default head: a grey disc with a white figure.
constexpr ArtworkSpec avatar(std::string_view name) {
    return {.name = name,
            .size = {60, 60},
            .shape = ArtworkShape::RoundedRect,
            .fill = kGrey,
            .radius = 30,
            .glyph = "person",
            .glyphColour = kWhite,
            .glyphSize = 44};
}

// What stands for a photo or a banner until the real one arrives.
constexpr ArtworkSpec photo(std::string_view name) {
    return {.name = name,
            .size = {100, 100},
            .shape = ArtworkShape::RoundedRect,
            .fill = kPlaceholderGrey,
            .glyph = "image",
            .glyphColour = kGrey,
            .glyphSize = 40};
}

// A red dot with room for a count.
constexpr ArtworkSpec badge(std::string_view name, double side) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = kRed,
            .radius = side / 2};
}

// A full-screen page (launch, introduction, backgrounds): green with a large white emblem.
constexpr ArtworkSpec page(std::string_view name, std::string_view glyph) {
    return {.name = name,
            .shape = ArtworkShape::RoundedRect,
            .fill = kGreen,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = 96};
}

constexpr ArtworkSpec kArtworkTable[] = {
    icon("01icon_03", 22, "school", kDarkGrey),
    icon("1(1)", 22, "class", kDarkGrey),
    icon("1-通话_03", 22, "phone", kDarkGrey),
    icon("1-通话_06", 22, "videocam", kDarkGrey),
    icon("11_03", 22, "class", kDarkGrey),
    icon("1_03", 22, "school", kDarkGrey),
    icon("2(1)", 22, "assignment", kDarkGrey),
    photo("22_06"),
    icon("3-1通话-更多_03", 22, "phone", kDarkGrey),
    icon("3-1通话-更多_07", 22, "message", kDarkGrey),
    icon("4-2通话-人员详情-家长看他人_03", 22, "phone", kDarkGrey),
    icon("4-2通话-人员详情-家长看他人_13", 22, "message", kDarkGrey),
    icon("4-2通话-人员详情-家长看他人_16", 22, "videocam", kDarkGrey),
    photo("555_03"),
    photo("666_03"),
    icon("Add_Linkman_Image", 22, "person_add", kDarkGrey),
    icon("Add_Recipient_Image_Nomarl", 20, "radio_button_unchecked", kGrey),
    icon("Add_Recipient_Image_Press", 20, "check_circle", kGreen),
    icon("Add_Send_Back_Btn_Image", 20, "arrow_back_ios", kWhite),
    icon("Add_Vote_Image", 22, "add_box", kDarkGrey),
    icon("C_Select_off", 20, "radio_button_unchecked", kGrey),
    icon("C_Select_on", 20, "check_circle", kGreen),
    icon("CloseWindow", 22, "close", kDarkGrey),
    bubble("HisMsg_BackgroundView_Click", ArtworkShape::BubbleLeft, kLightGrey),
    bubble("HisMsg_BackgroundView_Normal", ArtworkShape::BubbleLeft, kWhite),
    icon("HomePage_ToolBar_AddSend_Normal", 22, "add_circle", kDarkGrey),
    photo("Icon"),
    button("JoinEvent", kGreen),
    icon("KXYushou", 22, "event_note", kDarkGrey),
    icon("Login_account", 22, "person_outline", kDarkGrey),
    icon("Login_code", 22, "verified_user", kDarkGrey),
    icon("Login_downList", 22, "arrow_drop_down", kDarkGrey),
    icon("Login_eye", 22, "visibility_off", kDarkGrey),
    icon("Login_eye_h", 22, "visibility", kDarkGrey),
    icon("Login_lock", 22, "lock_outline", kDarkGrey),
    icon("QQ", 22, "chat", kDarkGrey),
    button("SignInButton", kGreen),
    icon("SignInIcon", 22, "event_available", kDarkGrey),
    button("Voice_BackgroundView_Long", kGreen),
    button("Voice_BackgroundView_Short", kGreen),
    icon("Voice_Cancel_Image", 22, "close", kDarkGrey),
    icon("Vote_Delete_Option", 22, "remove_circle", kDarkGrey),
    badge("Vote_Number_Imge", 18),
    photo("WebTrafficEvent"),
    icon("add_btn", 22, "add_circle", kDarkGrey),
    icon("add_new_topic", 22, "add_circle_outline", kDarkGrey),
    photo("album_no_cover"),
    photo("app_fail_image"),
    photo("app_one"),
    icon("arrow", 22, "chevron_right", kDarkGrey),
    icon("arrow_next_image", 22, "chevron_right", kDarkGrey),
    icon("arrow_right", 22, "chevron_right", kDarkGrey),
    icon("attendance_into_image", 22, "chevron_right", kDarkGrey),
    icon("attendance_look_photo_btn_image", 22, "photo_camera", kDarkGrey),
    avatar("avatar_0"),
    avatar("avatar_default"),
    avatar("avatar_defult"),
    avatar("avatar_role0"),
    icon("bag", 22, "work", kDarkGrey),
    icon("bg_03", 22, "school", kDarkGrey),
    icon("biaoqing", 22, "sentiment_satisfied", kDarkGrey),
    icon("biaoqing2", 22, "sentiment_satisfied", kDarkGrey),
    icon("bj_checked", 20, "check_box", kGreen),
    icon("bj_unchecked", 20, "check_box_outline_blank", kGrey),
    photo("bought"),
    button("btnGetCode", kGreen),
    button("btnOK", kGreen),
    icon("buddy_header_arrow", 22, "expand_more", kDarkGrey),
    button("cancelbtnback", kLightGrey),
    icon("cell_right", 22, "chevron_right", kDarkGrey),
    avatar("chat_friend_default"),
    bubble("chat_in_bg", ArtworkShape::BubbleLeft, kWhite),
    bubble("chat_out_bg", ArtworkShape::BubbleRight, kBubbleGreen),
    icon("chat_out_voice_playing_f4", 22, "volume_up", kDarkGrey),
    icon("chat_pic", 22, "image", kDarkGrey),
    icon("chatting_biaoqing_btn_enable", 22, "keyboard", kDarkGrey),
    icon("chatting_biaoqing_btn_normal", 22, "sentiment_satisfied", kDarkGrey),
    icon("check_friend", 22, "people", kDarkGrey),
    icon("checkinnofree", 22, "event_available", kDarkGrey),
    icon("circle", 22, "group_work", kDarkGrey),
    button("classDetailSep", kLightGrey),
    icon("classroom_plus_play_image", 22, "play_circle_filled", kDarkGrey),
    icon("close_add_topic", 22, "close", kDarkGrey),
    icon("closeicon2", 22, "close", kDarkGrey),
    icon("comment", 22, "chat_bubble_outline", kDarkGrey),
    badge("common_mark_red", 12),
    icon("common_praise_blue", 22, "thumb_up", kGreen),
    icon("common_praise_gray", 22, "thumb_up", kDarkGrey),
    icon("cona_right", 22, "chevron_right", kDarkGrey),
    icon("contact_arrow_right", 22, "chevron_right", kDarkGrey),
    button("contact_item_bg_n", kLightGrey),
    icon("contact_item_press", 22, "person", kDarkGrey),
    icon("contact_tel", 22, "phone", kDarkGrey),
    icon("cover_set", 22, "photo_camera", kDarkGrey),
    panel("custom_dialog_content_panel", 40, kWhite),
    icon("cv_classspace_icon", 50, "groups", kGreen),
    avatar("cv_group_default"),
    icon("cv_jczx_icon", 50, "menu_book", kGreen),
    icon("cv_jxhd_icon", 50, "forum", kGreen),
    icon("cv_kcb_icon", 50, "today", kGreen),
    photo("cvnu_logo"),
    icon("deciphering", 22, "lock_open", kDarkGrey),
    avatar("defaultHeadImage"),
    photo("default_app_icon"),
    photo("default_image"),
    icon("delete_account", 22, "cancel", kDarkGrey),
    icon("delete_normal_ios", 22, "remove_circle", kDarkGrey),
    icon("download", 22, "file_download", kDarkGrey),
    icon("downloadFree", 22, "file_download", kDarkGrey),
    icon("drop_circle", 20, "radio_button_unchecked", kGrey),
    icon("drop_circle_selected", 20, "radio_button_checked", kGreen),
    photo("editperson_info_bg"),
    button("enteruse", kGreen),
    photo("exhibitPic2"),
    button("freeExperience", kGreen),
    button("freetryon", kGreen),
    avatar("grade_child"),
    avatar("grade_group"),
    avatar("group_avatar"),
    badge("group_chat_numbers", 18),
    photo("hd1_06"),
    icon("homelist_time_left", 22, "chevron_left", kDarkGrey),
    icon("homelist_time_right", 22, "chevron_right", kDarkGrey),
    icon("homework_detail_arrow_", 22, "chevron_right", kDarkGrey),
    icon("homework_send_select_person_image", 22, "people", kDarkGrey),
    photo("huodong_07"),
    icon("icon_arrow_top", 22, "expand_less", kDarkGrey),
    icon("insertPic2", 22, "image", kDarkGrey),
    // The invitation list's header band: the screen's width, 70 high.
    {.name = "invitationBg", .size = {375, 70}, .shape = ArtworkShape::RoundedRect, .fill = kGreen},
    // A pinned post's badge, the size of its label: red under the white "置顶".
    {.name = "isTopImage", .size = {30, 16}, .shape = ArtworkShape::RoundedRect, .fill = kRed, .radius = 3},
    avatar("jiazhang_03"),
    icon("jx_parent_homework_word", 22, "description", kDarkGrey),
    icon("jxhd_index_mb1", 22, "description", kDarkGrey),
    icon("kxbought", 22, "shopping_basket", kDarkGrey),
    icon("kxboughtSe", 22, "shopping_basket", kGreen),
    icon("kxorder", 22, "receipt", kDarkGrey),
    avatar("laoshi_03"),
    photo("lastClass"),
    icon("left", 22, "chevron_left", kDarkGrey),
    icon("like", 22, "favorite", kRed),
    button("loginBtnBg", kGreen),
    button("loginGreenBtn", kGreen),
    icon("login_arrow_down", 22, "arrow_drop_down", kDarkGrey),
    icon("login_checked", 20, "check_box", kGreen),
    icon("login_delete", 22, "cancel", kDarkGrey),
    icon("login_selected", 20, "radio_button_checked", kGreen),
    icon("login_unchecked", 20, "check_box_outline_blank", kGrey),
    icon("login_unselected", 20, "radio_button_unchecked", kGrey),
    photo("logo_about_us_image"),
    icon("math_art", 22, "functions", kDarkGrey),
    button("menu_bg_pressed", kGreen),
    icon("msg_state_fail_resend", 20, "error", kRed),
    icon("my_aboutus", 25, "info_outline", kGreen),
    icon("my_adult", 25, "face", kGreen),
    icon("my_bag", 25, "work", kGreen),
    icon("my_circle", 25, "group_work", kGreen),
    icon("my_exp", 25, "trending_up", kGreen),
    icon("my_idea", 25, "feedback", kGreen),
    icon("my_lattice", 25, "grid_on", kGreen),
    icon("my_passcode", 25, "vpn_key", kGreen),
    icon("my_personal", 25, "person_outline", kGreen),
    icon("my_qq", 25, "chat", kGreen),
    icon("my_qzone", 25, "star", kGreen),
    icon("my_recommend", 25, "thumb_up", kGreen),
    icon("my_service", 25, "headset_mic", kGreen),
    icon("my_sign", 25, "edit", kGreen),
    icon("my_teacher", 25, "school", kGreen),
    photo("my_techer_banner"),
    icon("my_transform", 25, "swap_horiz", kGreen),
    icon("my_version", 25, "system_update", kGreen),
    icon("my_wx", 25, "chat", kGreen),
    icon("my_wxfriend", 25, "camera", kGreen),
    icon("nav_add_normal", 22, "add", kWhite),
    icon("navi_search", 22, "search", kWhite),
    icon("news_back", 20, "arrow_back_ios", kWhite),
    photo("noDatadefault"),
    photo("nobuy"),
    photo("note"),
    button("officeMessage_send_recieve_normal", kGreen),
    button("officeMessage_send_recieve_press", kLightGrey),
    icon("order_search", 22, "search", kDarkGrey),
    button("ordernow", kGreen),
    photo("package"),
    photo("packagePic"),
    icon("parent_leave_view_arrow_image", 22, "chevron_right", kDarkGrey),
    icon("pencil", 22, "edit", kDarkGrey),
    avatar("person_c"),
    photo("pic"),
    icon("praise_normal", 22, "thumb_up", kDarkGrey),
    icon("praise_press", 22, "thumb_up", kGreen),
    photo("prettyAppImg"),
    icon("pwd_icon_on", 22, "lock", kDarkGrey),
    icon("pwd_icon_un", 22, "lock_outline", kDarkGrey),
    icon("qcode", 22, "qr_code", kDarkGrey),
    icon("qq", 22, "chat", kDarkGrey),
    icon("qq_selected", 22, "chat", kDarkGrey),
    icon("qq_zone", 22, "star", kDarkGrey),
    page("rainy-wallpaper-1280x800", "school"),
    badge("read_num", 18),
    panel("record_bg", 150, kShade),
    icon("refresh_arrow", 22, "arrow_downward", kDarkGrey),
    icon("register_account_icon", 22, "person_add", kDarkGrey),
    icon("reply_normal", 22, "chat_bubble_outline", kDarkGrey),
    icon("reply_press", 22, "chat_bubble", kGreen),
    button("returnapp", kGreen),
    icon("right", 22, "chevron_right", kDarkGrey),
    icon("role_name", 22, "badge", kDarkGrey),
    button("roundRect-15", kGreen),
    button("roundRect-15-copy", kLightGrey),
    icon("saveFore", 22, "save", kDarkGrey),
    button("save_template_button_concel_image", kLightGrey),
    button("save_template_button_sure_image", kGreen),
    photo("school-pic"),
    icon("search", 22, "search", kDarkGrey),
    icon("search_circle", 22, "search", kDarkGrey),
    icon("search_icon", 22, "search", kDarkGrey),
    icon("select_backgroundView", 20, "radio_button_unchecked", kGrey),
    icon("select_month_left", 22, "chevron_left", kDarkGrey),
    icon("select_month_right", 22, "chevron_right", kDarkGrey),
    icon("selected_status", 20, "check_circle", kGreen),
    icon("selector_press_up", 22, "expand_less", kDarkGrey),
    // The composer's tool bar: its own light grey under the tools' grey names.
    {.name = "sendSMSBg_2", .size = {40, 40}, .shape = ArtworkShape::RoundedRect, .fill = 0xF8F8F8FF},
    page("send_home_and_school_bg", "school"),
    icon("setting", 22, "settings", kWhite),
    icon("share", 22, "share", kDarkGrey),
    icon("share_homeAndschool", 22, "share", kDarkGrey),
    icon("share_sms", 22, "sms", kDarkGrey),
    page("sharebgview", "school"),
    icon("shareicon", 22, "share", kDarkGrey),
    photo("showPic1"),
    photo("showPic2"),
    button("sign_button", kGreen),
    icon("sign_off", 22, "event_busy", kDarkGrey),
    photo("singleCoach"),
    icon("slideBackImage", 20, "arrow_back_ios", kWhite),
    icon("slide_accoessview", 25, "chevron_right", kGreen),
    icon("slide_logout", 25, "exit_to_app", kGreen),
    icon("slide_mybagbag", 25, "work", kGreen),
    icon("slide_pwd", 25, "vpn_key", kGreen),
    icon("slide_switch", 25, "swap_horiz", kGreen),
    icon("slide_update", 25, "system_update", kGreen),
    icon("slider_my_homework", 25, "assignment", kGreen),
    icon("smile", 22, "sentiment_satisfied", kDarkGrey),
    icon("sms_voice", 22, "volume_up", kDarkGrey),
    icon("start", 22, "star", kDarkGrey),
    avatar("student"),
    icon("tab_1_on_new", 25, "home", kGreen),
    icon("tab_1_un_new", 25, "home", kDarkGrey),
    icon("tab_2_on_new", 25, "chat", kGreen),
    icon("tab_2_un_new", 25, "chat", kDarkGrey),
    icon("tab_3_on_new", 25, "call", kGreen),
    icon("tab_3_un_new", 25, "call", kDarkGrey),
    icon("tab_4_on_new", 25, "school", kGreen),
    icon("tab_4_un_new", 25, "school", kDarkGrey),
    icon("tab_5_on_new", 25, "person", kGreen),
    icon("tab_5_un_new", 25, "person", kDarkGrey),
    icon("tab_message_click", 25, "chat", kGreen),
    badge("tag", 18),
    icon("top_picture", 22, "image", kDarkGrey),
    icon("top_text", 22, "text_fields", kDarkGrey),
    icon("top_voice", 22, "mic", kDarkGrey),
    photo("treasure"),
    icon("uncomment1", 22, "chat_bubble_outline", kDarkGrey),
    badge("unreadBg", 18),
    badge("unread_bg", 18),
    icon("usehelp", 22, "help_outline", kDarkGrey),
    avatar("user_person"),
    icon("voice_image_btn", 22, "mic", kDarkGrey),
    icon("voice_image_fly0", 22, "mic", kDarkGrey),
    icon("voice_to_short", 22, "error_outline", kDarkGrey),
    icon("wechat", 22, "chat", kDarkGrey),
    icon("weixin_friend_selected", 22, "camera", kDarkGrey),
    icon("weixin_selected", 22, "chat", kDarkGrey),
    button("wk_button_fs", kGreen),
    icon("write", 22, "edit", kDarkGrey),
    icon("wx_share", 22, "share", kDarkGrey),
    icon("yaohongbao", 22, "redeem", kRed),
    icon("yaoyiyao", 22, "vibration", kDarkGrey),
    page("yaoyiyaobg", "school"),
    button("yaoyiyaobutton", kGreen),
    button("yaoyiyaobutton_normal", kLightGrey),
    icon("yaoyiyaocloud", 22, "cloud", kDarkGrey),
    icon("yaoyiyaotext", 22, "text_fields", kDarkGrey),
    icon("yaoyiyaoyes", 22, "check_circle", kDarkGrey),
    icon("ziyuan_15", 22, "folder", kGreen),
    icon("ziyuan_16", 22, "folder_open", kGreen),
    icon("zone_selected", 22, "star", kDarkGrey),
    icon("下载", 22, "file_download", kDarkGrey),
    icon("微信", 22, "chat", kDarkGrey),
    icon("朋友圈", 22, "camera", kDarkGrey),
    icon("短信带颜色带颜色", 22, "sms", kDarkGrey),
    photo("contact_no"),
    icon("download_free", 22, "file_download", kGreen),
    icon("list_drop", 22, "expand_more", kDarkGrey),
    icon("list_dropArrow", 22, "expand_less", kDarkGrey),
    icon("playBtn", 22, "play_circle_filled", kGreen),
    icon("sms_contact_checkbox_checked", 20, "check_box", kGreen),
    icon("voice_image_fly*", 22, "mic", kDarkGrey),
    page("welcome_*", "school"),
    page("LaunchImage-*", "school"),
    icon("send_detail_*", 20, "mail_outline", kGreen),
    icon("chat_in_voice_playing_f*", 20, "volume_up", kDarkGrey),
    icon("chat_out_voice_playing_f*", 20, "volume_up", kWhite),
    icon("record_animate_*", 60, "mic", kWhite),
    icon("sms_voice_*", 20, "volume_up", kGreen),
    icon("[*", 24, "sentiment_satisfied", kOrange),
};

}  // namespace

std::span<const ArtworkSpec> artworkTable() {
    return kArtworkTable;
}

const ArtworkSpec* findArtwork(std::string_view canonicalName) {
    const ArtworkSpec* best = nullptr;
    std::size_t bestPrefix = 0;
    for (const ArtworkSpec& spec : kArtworkTable) {
        if (spec.name == canonicalName) {
            return &spec;
        }
        if (spec.name.ends_with('*')) {
            const std::string_view prefix = spec.name.substr(0, spec.name.size() - 1);
            if (canonicalName.starts_with(prefix) && prefix.size() >= bestPrefix) {
                best = &spec;
                bestPrefix = prefix.size();
            }
        }
    }
    return best;
}

}  // namespace ui
