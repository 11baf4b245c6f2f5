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
constexpr std::uint32_t kToolBarGrey = 0xF8F8F8FF;  // the composers' tool bar, under its buttons
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xF04B4BFF;
constexpr std::uint32_t kOrange = 0xF5A623FF;
constexpr std::uint32_t kShade = 0x000000A0;
constexpr std::uint32_t kDarkGreen = 0x2A9C87FF;    // a green button held down
constexpr std::uint32_t kWeChatGreen = 0x2DC100FF;  // share channels, in their services' own hues
constexpr std::uint32_t kQqBlue = 0x12B7F5FF;
constexpr std::uint32_t kQzoneYellow = 0xFBB829FF;
constexpr std::uint32_t kGold = 0xF3D246FF;  // the shake page's words on its red
constexpr std::uint32_t kPaleGold = 0xFFF1C9FF;
constexpr std::uint32_t kShakeRed = 0xD83B3BFF;

// A glyph alone, `side` points square.
constexpr ArtworkEntry icon(std::string_view name, double side, std::string_view glyph,
                            std::uint32_t colour) {
    return {.name = name, .size = {side, side}, .glyph = glyph, .glyphColour = colour, .glyphSize = side};
}

// A button that says what it does: `words` in `ink` on `fill`, inside an outline of `stroke` when that is not
// clear, at the size the screen shows it.
constexpr ArtworkEntry labelled(std::string_view name, Size size, std::uint32_t fill, std::uint32_t stroke,
                                std::string_view words, std::uint32_t ink) {
    return {.name = name,
            .size = size,
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .stroke = stroke,
            .strokeWidth = 1,
            .radius = size.height / 2,
            .caption = words,
            .captionColour = ink,
            .captionSize = size.height * 0.52};
}

// A small mark of one or two words in white on a pill of `fill`: badges beside names and on icons.
constexpr ArtworkEntry wordMark(std::string_view name, Size size, std::uint32_t fill,
                                std::string_view words) {
    return {.name = name,
            .size = size,
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = (size.width < size.height ? size.width : size.height) / 2,
            .caption = words,
            .captionColour = kWhite,
            .captionSize = (size.width < size.height ? size.width : size.height) * 0.7};
}

// A stretchable button background: rounded corners inside 10-point caps.
constexpr ArtworkEntry button(std::string_view name, std::uint32_t fill) {
    return {.name = name,
            .size = {40, 40},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 5,
            .caps = {10, 10, 10, 10}};
}

// A chat bubble; the code stretches it with a left cap of 13 to 17 and a top cap of 23 to 26 points.
constexpr ArtworkEntry bubble(std::string_view name, ArtworkShape shape, std::uint32_t fill) {
    return {.name = name,
            .size = {40, 40},
            .shape = shape,
            .fill = fill,
            .stroke = 0xDDDDDDFF,
            .strokeWidth = 0.5,
            .radius = 8,
            .caps = {26, 17, 13, 22}};
}

constexpr ArtworkEntry panel(std::string_view name, double side, std::uint32_t fill) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 8,
            .caps = {10, 10, 10, 10}};
}

// A large picture button of one kind of content: a rounded card of `fill` with a white glyph that says which.
constexpr ArtworkEntry card(std::string_view name, Size size, std::uint32_t fill, std::string_view glyph) {
    return {.name = name,
            .size = size,
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 8,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = size.height * 0.55};
}

// A default head: a grey disc with a white figure, or with several for a group's.
constexpr ArtworkEntry avatar(std::string_view name, double side = 60, std::string_view figure = "person") {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = kGrey,
            .radius = side / 2,
            .glyph = figure,
            .glyphColour = kWhite,
            .glyphSize = side * 0.73};
}

// What stands for a photo or a banner until the real one arrives.
constexpr ArtworkEntry photo(std::string_view name, double width = 100, double height = 0) {
    const double high = height > 0 ? height : width;
    const double shorter = width < high ? width : high;
    return {.name = name,
            .size = {width, high},
            .shape = ArtworkShape::RoundedRect,
            .fill = kPlaceholderGrey,
            .glyph = "image",
            .glyphColour = kGrey,
            .glyphSize = shorter * 0.4 < 40 ? shorter * 0.4 : 40,
            .keepsProportions = true};
}

// What a card shows where it has nothing yet (no activity to show): a light card with a grey emblem.
constexpr ArtworkEntry emptyCard(std::string_view name) {
    return {.name = name,
            .size = {177, 71},
            .shape = ArtworkShape::RoundedRect,
            .fill = kPlaceholderGrey,
            .radius = 4,
            .glyph = "event",
            .glyphColour = kGrey,
            .glyphSize = 36};
}

// A red dot with room for a count.
constexpr ArtworkEntry badge(std::string_view name, double side) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = kRed,
            .radius = side / 2};
}

// A glyph in a box that is not square; the glyph is as high as the shorter side.
constexpr ArtworkEntry iconIn(std::string_view name, Size size, std::string_view glyph,
                              std::uint32_t colour) {
    return {.name = name,
            .size = size,
            .glyph = glyph,
            .glyphColour = colour,
            .glyphSize = size.width < size.height ? size.width : size.height};
}

// A light button background that a dark or green title reads on: white inside an outline of `stroke`.
constexpr ArtworkEntry outlined(std::string_view name, std::uint32_t stroke) {
    return {.name = name,
            .size = {40, 40},
            .shape = ArtworkShape::RoundedRect,
            .fill = kWhite,
            .stroke = stroke,
            .strokeWidth = 1,
            .radius = 5,
            .caps = {10, 10, 10, 10}};
}

// A disc of `fill` with a white glyph: share channels, close buttons, marks.
constexpr ArtworkEntry disc(std::string_view name, double side, std::uint32_t fill, std::string_view glyph,
                            double glyphSize) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = side / 2,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = glyphSize};
}

// A plain rectangle of one colour: separators, lines and bands that text lies on.
constexpr ArtworkEntry band(std::string_view name, Size size, std::uint32_t fill) {
    return {.name = name, .size = size, .shape = ArtworkShape::RoundedRect, .fill = fill};
}

// A home grid entry: a rounded square of `fill` with a white glyph.
constexpr ArtworkEntry tile(std::string_view name, std::uint32_t fill, std::string_view glyph) {
    return {.name = name,
            .size = {50, 50},
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .radius = 12,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = 30};
}

// A ring round an avatar, clear inside.
constexpr ArtworkEntry ring(std::string_view name, double side, std::uint32_t colour) {
    return {.name = name,
            .size = {side, side},
            .shape = ArtworkShape::RoundedRect,
            .stroke = colour,
            .strokeWidth = 2,
            .radius = side / 2};
}

// The my tab's sign-in button: a pill on the green banner with a white calendar tick.
constexpr ArtworkEntry signIn(std::string_view name) {
    return {.name = name,
            .size = {81, 44},
            .shape = ArtworkShape::RoundedRect,
            .fill = kDarkGreen,
            .stroke = kWhite,
            .strokeWidth = 1,
            .radius = 15,
            .glyph = "event_available",
            .glyphColour = kWhite,
            .glyphSize = 24};
}

// A full-screen page (launch, introduction, backgrounds): green with a large white emblem.
constexpr ArtworkEntry page(std::string_view name, std::string_view glyph) {
    return {.name = name,
            .shape = ArtworkShape::RoundedRect,
            .fill = kGreen,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = 96};
}

// An introduction page: one colour and one emblem each, so that the pages tell themselves apart.
constexpr ArtworkEntry introduction(std::string_view name, std::uint32_t fill, std::string_view glyph) {
    return {.name = name,
            .shape = ArtworkShape::RoundedRect,
            .fill = fill,
            .glyph = glyph,
            .glyphColour = kWhite,
            .glyphSize = 120};
}

constexpr ArtworkEntry kArtworkTable[] = {
    // The chat's input bar (30 points) and its panel of attachments (52 points).
    icon("ic_menu", 30, "keyboard", kDarkGrey),
    icon("ic_more", 30, "add_circle_outline", kDarkGrey),
    icon("ic_voice", 30, "keyboard_voice", kDarkGrey),
    icon("more_camera", 52, "photo_camera", kDarkGrey),
    icon("more_face", 30, "insert_emoticon", kDarkGrey),
    icon("more_pic", 52, "photo", kDarkGrey),
    // The ways of joining a class, 40 points beside their titles.
    icon("Register_book", 40, "class", kGreen),
    icon("Register_school", 40, "school", kGreen),
    icon("Register_star", 40, "star", kGreen),
    // The delivery counts: all, delivered, failed.
    icon("send_fail_pic", 40, "error_outline", kRed),
    icon("send_success_pic", 40, "check_circle", kGreen),
    icon("send_total_pic", 40, "people", kDarkGrey),
    icon("01icon_03", 22, "school", kDarkGrey),
    icon("1(1)", 12, "radio_button_unchecked", kGrey),
    icon("1-通话_03", 21, "phone", kGreen),
    icon("1-通话_06", 21, "phone_in_talk", kGreen),
    icon("11_03", 22, "class", kDarkGrey),
    wordMark("1_03", {25, 10}, kGreen, "免费"),
    icon("2(1)", 12, "radio_button_checked", kGreen),
    emptyCard("22_06"),
    icon("3-1通话-更多_03", 30, "group_add", kGreen),
    icon("3-1通话-更多_07", 30, "school", kGreen),
    icon("4-2通话-人员详情-家长看他人_03", 21, "sms", kGreen),
    icon("4-2通话-人员详情-家长看他人_13", 22, "message", kDarkGrey),
    icon("4-2通话-人员详情-家长看他人_16", 22, "videocam", kDarkGrey),
    // The city channel's small activity cards, under their red and blue titles and dark text.
    band("555_03", {177, 71}, 0xFFF1F3FF),
    band("666_03", {177, 71}, 0xEEF5FFFF),
    icon("Add_Linkman_Image", 22, "person_add", kDarkGrey),
    icon("Add_Recipient_Image_Nomarl", 30, "radio_button_unchecked", kGrey),
    icon("Add_Recipient_Image_Press", 30, "check_circle", kGreen),
    icon("Add_Send_Back_Btn_Image", 20, "arrow_back_ios", kWhite),
    icon("Add_Vote_Image", 22, "add_box", kDarkGrey),
    icon("C_Select_off", 15, "radio_button_unchecked", kGrey),
    icon("C_Select_on", 15, "check_circle", kGreen),
    disc("CloseWindow", 26, kDarkGrey, "close", 20),
    button("HisMsg_BackgroundView_Click", kDarkGreen),
    button("HisMsg_BackgroundView_Normal", kGreen),
    icon("HomePage_ToolBar_AddSend_Normal", 22, "add_circle", kDarkGrey),
    disc("Icon", 40, kGreen, "school", 28),
    labelled("JoinEvent", {234, 40}, kGreen, 0, "立即参加", kWhite),
    wordMark("KXYushou", {30, 15}, kOrange, "预售"),
    icon("Login_account", 24, "person_outline", kDarkGrey),
    icon("Login_code", 24, "verified_user", kDarkGrey),
    icon("Login_downList", 22, "arrow_drop_down", kDarkGrey),
    // An eye: the password's "show" button, and the read count of the city channel's news.
    icon("Login_eye", 20, "visibility", kGrey),
    icon("Login_eye_h", 20, "visibility_off", kGrey),
    icon("Login_lock", 24, "lock_outline", kDarkGrey),
    icon("QQ", 22, "chat", kDarkGrey),
    button("SignInButton", kGreen),
    icon("SignInIcon", 22, "event_available", kDarkGrey),
    button("Voice_BackgroundView_Long", kGreen),
    button("Voice_BackgroundView_Short", kGreen),
    icon("Voice_Cancel_Image", 20, "cancel", kDarkGrey),
    icon("Vote_Delete_Option", 22, "remove_circle", kDarkGrey),
    badge("Vote_Number_Imge", 18),
    // The free-data campaign's card: a white card with a green gift and the campaign's words, over which the
    // screen lays its join and close buttons.
    {.name = "WebTrafficEvent",
     .size = {302, 320},
     .shape = ArtworkShape::RoundedRect,
     .fill = kWhite,
     .radius = 12,
     .glyph = "card_giftcard",
     .glyphColour = kGreen,
     .glyphSize = 72,
     .caption = "流量免费送",
     .captionColour = kGreen,
     .captionSize = 24},
    icon("add_btn", 21, "add", kWhite),
    icon("add_new_topic", 21, "add_circle_outline", kWhite),
    photo("album_no_cover", 40),
    photo("app_fail_image"),
    photo("app_one"),
    icon("arrow", 22, "chevron_right", kDarkGrey),
    icon("arrow_next_image", 20, "chevron_right", kGrey),
    icon("arrow_right", 22, "chevron_right", kDarkGrey),
    icon("attendance_into_image", 22, "chevron_right", kDarkGrey),
    button("attendance_look_photo_btn_image", kGreen),
    avatar("avatar_0", 40),
    avatar("avatar_alert", 40),
    avatar("avatar_default", 40),
    avatar("avatar_defult", 22),
    disc("avatar_role0", 14, kGreen, "school", 10),
    icon("bag", 22, "work", kDarkGrey),
    band("bg_03", {303, 130}, kGreen),
    icon("biaoqing", 25, "sentiment_satisfied", kDarkGrey),
    icon("biaoqing2", 36, "sentiment_satisfied", kDarkGrey),
    icon("bj_checked", 30, "check_box", kGreen),
    icon("bj_unchecked", 30, "check_box_outline_blank", kGrey),
    card("bought", {100, 69}, kGreen, "shopping_cart"),  // my bag's panel
    button("btnGetCode", kGreen),
    button("btnOK", kGreen),
    icon("buddy_header_arrow", 22, "chevron_right", kDarkGrey),  // turned down as the group opens
    button("cancelbtnback", kLightGrey),
    iconIn("cell_right", {11, 20}, "chevron_right", kGrey),
    avatar("chat_friend_default"),
    bubble("chat_in_bg", ArtworkShape::BubbleLeft, kWhite),
    bubble("chat_out_bg", ArtworkShape::BubbleRight, kBubbleGreen),
    icon("chat_out_voice_playing_f4", 22, "volume_up", kDarkGrey),
    icon("chat_pic", 22, "image", kDarkGrey),
    icon("chatting_biaoqing_btn_enable", 22, "keyboard", kDarkGrey),
    icon("chatting_biaoqing_btn_normal", 22, "sentiment_satisfied", kDarkGrey),
    outlined("check_friend", kGreen),
    button("checkinnofree", kGreen),
    disc("circle", 61, kWeChatGreen, "camera", 34),
    band("classDetailSep", {40, 1}, kLightGrey),
    icon("classroom_plus_play_image", 30, "play_circle_filled", kWhite),
    icon("close_add_topic", 21, "close", kWhite),
    disc("closeicon2", 20, kDarkGrey, "close", 16),
    icon("comment", 22, "chat_bubble_outline", kDarkGrey),
    badge("common_mark_red", 12),
    icon("common_praise_blue", 22, "thumb_up", kGreen),
    icon("common_praise_gray", 22, "thumb_up", kDarkGrey),
    iconIn("cona_right", {8, 13}, "chevron_right", kGrey),
    iconIn("contact_arrow_right", {13, 17}, "chevron_right", kGrey),
    button("contact_item_bg_n", kLightGrey),
    panel("contact_item_press", 40, kLightGrey),
    icon("contact_tel", 22, "phone", kDarkGrey),
    icon("cover_set", 30, "photo_camera", kWhite),
    // An option box: white, its edge in light grey so that it shows on a white page.
    {.name = "custom_dialog_content_panel",
     .size = {40, 40},
     .shape = ArtworkShape::RoundedRect,
     .fill = kWhite,
     .stroke = 0xCCCCCCFF,
     .strokeWidth = 1,
     .caps = {10, 10, 10, 10}},
    icon("cv_classspace_icon", 50, "groups", kGreen),
    avatar("cv_group_default", 60, "groups"),
    icon("cv_jczx_icon", 50, "menu_book", kGreen),
    icon("cv_jxhd_icon", 50, "forum", kGreen),
    icon("cv_kcb_icon", 50, "today", kGreen),
    {.name = "cvnu_logo",
     .size = {131, 31},
     .shape = ArtworkShape::RoundedRect,
     .fill = kGreen,
     .radius = 6,
     .glyph = "school",
     .glyphColour = kWhite,
     .glyphSize = 24},
    tile("deciphering", kQqBlue, "lock_open"),  // the course shop grid
    avatar("defaultHeadImage"),
    photo("default_app_icon"),
    photo("default_image"),
    icon("delete_account", 22, "cancel", kDarkGrey),
    icon("delete_normal_ios", 20, "delete", kDarkGrey),
    icon("download", 22, "file_download", kDarkGrey),
    tile("downloadFree", kOrange, "file_download"),  // the course shop grid
    iconIn("drop_circle", {7, 6}, "arrow_drop_down", kDarkGrey),
    iconIn("drop_circle_selected", {7, 6}, "arrow_drop_up", kGreen),
    // The personal details' header, behind the avatar.
    band("editperson_info_bg", {375, 140}, kGreen),
    // The app detail's button that opens the app.
    {.name = "enteruse",
     .size = {40, 25},
     .shape = ArtworkShape::RoundedRect,
     .fill = kGreen,
     .radius = 12.5,
     .glyph = "open_in_new",
     .glyphColour = kWhite,
     .glyphSize = 18},
    photo("exhibitPic2"),
    tile("freeExperience", kGreen, "play_circle_filled"),  // the course shop grid
    labelled("freetryon", {75, 25}, kWhite, kGreen, "免费试用", kGreen),
    avatar("grade_child"),
    avatar("grade_group", 60, "groups"),
    avatar("group_avatar", 60, "groups"),
    icon("group_chat_numbers", 18, "people", kWhite),  // the group chat's members button, on the bar
    emptyCard("hd1_06"),
    band("homelist_time_left", {58, 2}, kLightGrey),
    band("homelist_time_right", {58, 2}, kLightGrey),
    iconIn("homework_detail_arrow_", {10, 15}, "chevron_right", kGreen),
    icon("homework_send_select_person_image", 22, "people", kDarkGrey),
    photo("huodong_07"),
    icon("icon_arrow_top", 20, "expand_less", kDarkGrey),
    icon("insertPic2", 22, "image", kDarkGrey),
    band("invitationBg", {375, 70}, kGreen),
    // A pinned post's badge, the size of its label: red under the white "置顶".
    {.name = "isTopImage", .size = {30, 16}, .shape = ArtworkShape::RoundedRect, .fill = kRed, .radius = 3},
    avatar("jiazhang_03"),
    icon("jx_parent_homework_word", 22, "description", kDarkGrey),
    icon("jxhd_index_mb1", 22, "description", kDarkGrey),
    button("kxbought", kOrange),
    button("kxboughtSe", kGrey),
    button("kxorder", kOrange),
    // The coaching page's subjects, as the course shop's settings name their icons.
    tile("kx_subject_biology", kWeChatGreen, "local_florist"),
    tile("kx_subject_chemistry", kQqBlue, "colorize"),
    tile("kx_subject_chinese", kRed, "book"),
    tile("kx_subject_english", kOrange, "translate"),
    tile("kx_subject_general", kGreen, "lightbulb_outline"),
    tile("kx_subject_geography", kDarkGreen, "public"),
    tile("kx_subject_history", kQzoneYellow, "history"),
    tile("kx_subject_math", kQqBlue, "functions"),
    tile("kx_subject_physics", kDarkGrey, "flash_on"),
    tile("kx_subject_politics", kRed, "account_balance"),
    tile("kx_subject_science", kGreen, "bubble_chart"),
    avatar("laoshi_03"),
    tile("lastClass", kOrange, "history_edu"),  // the course shop grid
    outlined("left", kLightGrey),
    iconIn("like", {15, 13}, "favorite", kRed),
    button("loginBtnBg", kGreen),
    button("loginGreenBtn", kGreen),
    icon("login_arrow_down", 22, "arrow_drop_down", kDarkGrey),
    icon("login_checked", 24, "check_box", kGreen),
    icon("login_delete", 22, "cancel", kDarkGrey),
    icon("login_selected", 20, "radio_button_checked", kGreen),
    icon("login_unchecked", 24, "check_box_outline_blank", kGrey),
    icon("login_unselected", 20, "radio_button_unchecked", kGrey),
    disc("logo_about_us_image", 100, kGreen, "school", 64),
    icon("math_art", 22, "functions", kDarkGrey),
    button("menu_bg_pressed", kGreen),
    icon("msg_state_fail_resend", 20, "error", kRed),
    icon("my_aboutus", 25, "info_outline", kGreen),
    iconIn("my_adult", {11, 13}, "face", kWhite),
    icon("my_bag", 25, "work", kGreen),
    icon("my_circle", 26, "person", kWhite),
    icon("my_exp", 25, "trending_up", kGreen),
    icon("my_idea", 25, "feedback", kGreen),
    icon("my_lattice", 25, "grid_on", kGreen),
    icon("my_passcode", 25, "vpn_key", kGreen),
    icon("my_personal", 25, "person_outline", kGreen),
    icon("my_qq", 25, "question_answer", kQqBlue),
    icon("my_qzone", 25, "star", kQzoneYellow),
    icon("my_recommend", 25, "thumb_up", kGreen),
    icon("my_service", 25, "headset_mic", kGreen),
    signIn("my_sign"),
    iconIn("my_teacher", {11, 13}, "school", kWhite),
    band("my_techer_banner", {375, 125}, kGreen),
    icon("my_transform", 25, "swap_horiz", kGreen),
    icon("my_version", 25, "system_update", kGreen),
    icon("my_wx", 25, "chat", kWeChatGreen),
    icon("my_wxfriend", 25, "camera", kWeChatGreen),
    icon("nav_add_normal", 30, "add", kWhite),
    icon("navi_search", 15, "search", kGrey),
    icon("news_back", 20, "arrow_back_ios", kWhite),
    iconIn("noDatadefault", {37, 38}, "inbox", kGrey),
    card("nobuy", {100, 69}, kOrange, "remove_shopping_cart"),  // my bag's panel
    card("note", {100, 69}, kQqBlue, "event_note"),             // my bag's panel
    // The office list's two tab halves, which meet square side by side across the bottom bar.
    band("officeMessage_send_recieve_normal", {187, 50}, kWhite),
    band("officeMessage_send_recieve_press", {187, 50}, kGreen),
    icon("order_search", 22, "search", kDarkGrey),
    labelled("ordernow", {75, 25}, kOrange, 0, "立即订购", kWhite),
    tile("package", kRed, "card_giftcard"),  // the course shop grid
    band("packagePic", {375, 125}, kGreen),  // the bag's header, under the white name and phone number
    icon("parent_leave_view_arrow_image", 22, "chevron_right", kDarkGrey),
    icon("pencil", 22, "edit", kWhite),  // on the circle posts' green publish button, beside its white title
    // The contacts list's mark beside a teacher's name.
    wordMark("person_c", {20, 20}, kGreen, "师"),
    photo("pic"),
    icon("praise_normal", 22, "thumb_up", kDarkGrey),
    icon("praise_press", 22, "thumb_up", kGreen),
    // The home tab's promotion band, the width of the screen.
    {.name = "prettyAppImg",
     .size = {375, 100},
     .shape = ArtworkShape::RoundedRect,
     .fill = kOrange,
     .glyph = "card_giftcard",
     .glyphColour = kWhite,
     .glyphSize = 60},
    icon("pwd_icon_on", 22, "lock", kDarkGrey),
    icon("pwd_icon_un", 22, "lock_outline", kDarkGrey),
    icon("qcode", 22, "qr_code", kDarkGrey),
    disc("qq", 61, kQqBlue, "chat_bubble", 34),
    disc("qq_zone", 61, kQzoneYellow, "star", 34),
    icon("qq_selected", 22, "chat", kDarkGrey),
    page("rainy-wallpaper-1280x800", "school"),
    iconIn("read_num", {15, 13}, "visibility", kGrey),
    panel("record_bg", 150, kShade),
    icon("refresh_arrow", 22, "arrow_downward", kDarkGrey),
    icon("register_account_icon", 22, "person_add", kDarkGrey),
    icon("reply_normal", 22, "chat_bubble_outline", kDarkGrey),
    icon("reply_press", 22, "chat_bubble", kGreen),
    labelled("returnapp", {75, 25}, kWhite, kGrey, "退订", kDarkGrey),
    button("right", kGreen),
    wordMark("role_name", {30, 14}, kGreen, "老师"),
    outlined("roundRect-15", kLightGrey),
    button("roundRect-15-copy", kGreen),
    icon("saveFore", 22, "save", kDarkGrey),
    outlined("save_template_button_concel_image", kLightGrey),
    outlined("save_template_button_sure_image", kGreen),
    disc("school-pic", 88, kGreen, "school", 56),
    icon("search", 22, "search", kDarkGrey),
    icon("search_circle", 26, "search", kWhite),
    icon("search_icon", 22, "search", kDarkGrey),
    icon("select_backgroundView", 30, "radio_button_unchecked", kGrey),
    icon("select_month_left", 20, "chevron_left", kDarkGrey),
    icon("select_month_right", 20, "chevron_right", kDarkGrey),
    icon("selected_status", 30, "check_circle", kGreen),
    icon("selector_press_up", 22, "expand_less", kDarkGrey),
    band("sendSMSBg_2", {40, 40}, kToolBarGrey),
    page("send_home_and_school_bg", "school"),
    // The base screens' right bar button: where the office list starts a new message. Screens that give the
    // button a title take this picture away.
    icon("setting", 30, "edit", kWhite),
    iconIn("share", {10, 16}, "share", kWhite),  // on a circle post's green share button
    icon("share_homeAndschool", 22, "share", kDarkGrey),
    disc("share_sms", 61, kOrange, "sms", 34),
    // The share bars' ground, tiled as a pattern: a light grey the bars' grey words read on.
    {.name = "sharebgview", .size = {8, 8}, .shape = ArtworkShape::RoundedRect, .fill = 0xF4F5F4FF},
    icon("shareicon", 22, "share", kDarkGrey),
    photo("showPic1"),
    photo("showPic2"),
    button("sign_button", kOrange),  // on the green sign-in bar
    icon("sign_off", 22, "event_busy", kDarkGrey),
    tile("singleCoach", kGreen, "school"),  // the course shop grid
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
    // The fifth tab names its pictures the other way round: "tab_5_on_new" is its unselected picture and
    // "tab_5_un_new" its selected one.
    icon("tab_5_on_new", 25, "person", kDarkGrey),
    icon("tab_5_un_new", 25, "person", kGreen),
    icon("tab_message_click", 25, "chat", kGreen),
    iconIn("tag", {16, 13}, "local_offer", kDarkGrey),
    icon("top_picture", 22, "image", kDarkGrey),
    icon("top_text", 22, "text_fields", kDarkGrey),
    icon("top_voice", 22, "mic", kDarkGrey),
    card("treasure", {100, 69}, kRed, "star"),  // my bag's panel
    icon("uncomment1", 22, "chat_bubble_outline", kDarkGrey),
    badge("unreadBg", 18),
    badge("unread_bg", 18),
    icon("usehelp", 22, "help_outline", kDarkGrey),
    avatar("user_person"),
    // The voice composer's record button reads as a button on its dark panel; the level above it is a meter.
    disc("voice_image_btn", 60, kGreen, "mic", 34),
    icon("voice_image_fly0", 22, "graphic_eq", kWhite),
    icon("voice_to_short", 22, "error_outline", kDarkGrey),
    disc("wechat", 61, kWeChatGreen, "chat", 34),
    disc("weixin", 61, kWeChatGreen, "chat", 34),
    disc("weixin_friend", 61, kWeChatGreen, "camera", 34),
    icon("weixin_friend_selected", 22, "camera", kDarkGrey),
    icon("weixin_selected", 22, "chat", kDarkGrey),
    outlined("wk_button_fs", kGreen),
    icon("write", 22, "edit", kDarkGrey),
    icon("wx_share", 22, "share", kDarkGrey),
    icon("yaohongbao", 22, "redeem", kRed),
    // The shake page on its red: a pale gold disc behind a shaking phone, the slogan in gold words, the tip
    // line on a pale pill and light clouds at the foot, each at the size the page shows it.
    {.name = "yaoyiyao",
     .size = {156, 170},
     .glyph = "vibration",
     .glyphColour = kShakeRed,
     .glyphSize = 120},
    {.name = "yaoyiyaobg",
     .size = {204, 207},
     .shape = ArtworkShape::RoundedRect,
     .fill = kPaleGold,
     .radius = 102},
    button("yaoyiyaobutton", kGreen),
    {.name = "yaoyiyaobutton_normal",
     .size = {40, 40},
     .shape = ArtworkShape::RoundedRect,
     .fill = kPaleGold,
     .radius = 10,
     .caps = {10, 10, 10, 10}},
    {.name = "yaoyiyaocloud",
     .size = {375, 150},
     .glyph = "cloud",
     .glyphColour = 0xFFFFFF8C,
     .glyphSize = 130},
    {.name = "yaoyiyaotext",
     .size = {305, 85},
     .caption = "摇一摇 抢红包",
     .captionColour = kGold,
     .captionSize = 40},
    icon("yaoyiyaoyes", 22, "check_circle", kDarkGrey),
    icon("ziyuan_15", 22, "folder", kGreen),
    icon("ziyuan_16", 22, "folder_open", kGreen),
    icon("zone_selected", 22, "star", kDarkGrey),
    icon("下载", 22, "file_download", kDarkGrey),
    icon("微信", 22, "chat", kDarkGrey),
    icon("朋友圈", 22, "camera", kDarkGrey),
    icon("短信带颜色带颜色", 22, "sms", kDarkGrey),
    // The contacts' unticked box, beside its ticked "sms_contact_checkbox_checked".
    icon("contact_no", 20, "check_box_outline_blank", kGrey),
    icon("download_free", 22, "file_download", kGreen),
    icon("list_drop", 22, "expand_more", kDarkGrey),
    icon("list_dropArrow", 22, "expand_less", kDarkGrey),
    icon("playBtn", 22, "play_circle_filled", kGreen),
    icon("sms_contact_checkbox_checked", 20, "check_box", kGreen),
    tile("home_fzy", kGreen, "assignment"),
    tile("home_ftz", kOrange, "announcement"),
    tile("home_fpy", kQqBlue, "rate_review"),
    tile("home_jxhd", kGreen, "forum"),
    tile("home_bgdx", kQqBlue, "sms"),
    tile("home_mbzw", kOrange, "edit"),
    tile("home_tbkt", kGreen, "ondemand_video"),
    tile("home_kcb", kQqBlue, "today"),
    tile("home_kxzx", kOrange, "local_library"),
    tile("home_jzxt", kGreen, "school"),
    tile("dishipindao", kQqBlue, "location_city"),
    tile("lingjiangzhongxin", kRed, "card_giftcard"),
    tile("dierjiazhang", kGreen, "supervisor_account"),
    ring("parent_head_boundry", 60, kWhite),
    icon("teacherIcon", 20, "school", kGreen),
    icon("slide_personalset", 20, "settings", kGreen),
    icon("slide_feedback", 20, "feedback", kGreen),
    icon("slide_aboutus", 20, "info_outline", kGreen),
    icon("left_menu_classv", 25, "call", kGreen),
    icon("Add_Photo_Image", 22, "image", kDarkGrey),
    icon("Add_Send_Voice_Image", 22, "mic", kDarkGrey),
    icon("Add_Model_Image", 22, "description", kDarkGrey),
    icon("Send_Timing_Image", 22, "schedule", kDarkGrey),
    iconIn("Add_Photo_Image_Addition", {80, 61}, "add_a_photo", kGrey),
    icon("KX_radio", 20, "radio_button_unchecked", kGrey),
    icon("KX_radioed", 20, "radio_button_checked", kGreen),
    band("alphaBalck", {4, 4}, kShade),
    photo("app_stub_image"),
    // A free app's badge on the corner of its icon, and a paid app's whose order ran out.
    wordMark("appvc_free", {20, 20}, kOrange, "免"),
    wordMark("appvc_overdue", {20, 20}, kRed, "期"),
    // An app's order state as a tag beside its name in the lists: free, ordered, not ordered.
    wordMark("appvc_freeIcon", {25, 10}, kOrange, "免费"),
    wordMark("appvc_ordered", {25, 10}, kGreen, "已订"),
    wordMark("appvc_noOrder", {25, 10}, kGrey, "未订"),
    // Behind the app detail's "续费" (renewal).
    button("appvc_sureBtn", kOrange),
    // The course shop's way to my bag, on the green bar.
    icon("kxshopping", 18, "shopping_cart", kWhite),
    // The course page's two tabs: grey ground, and green when chosen (under a white title).
    band("introduce", {40, 40}, 0xF2F2F2FF),
    band("introduce_r", {40, 40}, 0xF2F2F2FF),
    band("introduce_active", {40, 40}, kGreen),
    band("introduce_active_r", {40, 40}, kGreen),
    // The attendance calendar's day marks: on time, on leave, absent; and the month arrows.
    disc("attendance_normal_parent_image", 20, kGreen, "check", 16),
    wordMark("attendance_leave_future_parent_image", {20, 20}, kOrange, "假"),
    wordMark("attendance_leave_absenteeism_parent_image", {20, 20}, kRed, "缺"),
    icon("arrow_previous_image", 20, "chevron_left", kGrey),
    // The document library's file types, each in its own colour with its letters.
    wordMark("wordicn", {40, 40}, 0x2B579AFF, "W"),
    wordMark("exlsicn", {40, 40}, 0x217346FF, "X"),
    wordMark("pdf", {40, 40}, 0xD93025FF, "PDF"),
    wordMark("txt", {40, 40}, kDarkGrey, "TXT"),
    wordMark("ppticn", {40, 40}, 0xD24726FF, "P"),
    avatar("child_head", 40),
    avatar("login_default_user_Image", 40),
    avatar("student_default", 40),
    icon("tabbar_bottom1_un", 30, "home", kGrey),
    icon("tabbar_bottom3_un", 30, "call", kGrey),
    icon("tabbar_bottom4_un", 30, "school", kGrey),
    icon("voice_image_fly*", 22, "graphic_eq", kWhite),
    page("welcome_*", "school"),
    // The introduction's three pages: talking with the school, homework, the class's own space.
    introduction("welcome_*_1", kGreen, "forum"),
    introduction("welcome_*_2", kQqBlue, "assignment"),
    introduction("welcome_*_3", kOrange, "groups"),
    page("LaunchImage-*", "school"),
    icon("send_detail_*", 20, "mail_outline", kGreen),
    icon("chat_in_voice_playing_f*", 20, "volume_up", kDarkGrey),
    icon("chat_out_voice_playing_f*", 20, "volume_up", kWhite),
    icon("record_animate_*", 60, "mic", kWhite),
    // The recording tip's picture when the network is gone, on its dark panel.
    iconIn("voicesearch_nonetwork", {30, 50}, "signal_wifi_off", kWhite),
    icon("sms_voice_*", 20, "volume_up", kGreen),
    icon("[*", 24, "sentiment_satisfied", kOrange),
};

}  // namespace

std::span<const ArtworkEntry> artworkTable() {
    return kArtworkTable;
}

const ArtworkEntry* findArtwork(std::string_view canonicalName) {
    const ArtworkEntry* best = nullptr;
    std::size_t bestFixed = 0;
    for (const ArtworkEntry& entry : kArtworkTable) {
        if (entry.name == canonicalName) {
            return &entry;
        }
        const std::size_t star = entry.name.find('*');
        if (star == std::string_view::npos) {
            continue;
        }
        const std::string_view prefix = entry.name.substr(0, star);
        const std::string_view suffix = entry.name.substr(star + 1);
        const std::size_t fixed = prefix.size() + suffix.size();
        if (canonicalName.size() >= fixed && canonicalName.starts_with(prefix) &&
            canonicalName.ends_with(suffix) && fixed >= bestFixed) {
            best = &entry;
            bestFixed = fixed;
        }
    }
    return best;
}

}  // namespace ui
