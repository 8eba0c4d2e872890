/*
 * Holds the table of every picture the application uses, each with a resource name, a size in
 * points and a painter that draws it. Most rows wrap one of the shared painters from Painters.h in
 * a lambda that fixes its arguments; the rest pass a painter function directly. catalogue() builds
 * the table on its first call and hands out the same vector from then on. findArtwork looks a row
 * up by name. fileNameAtScale and pixelsFor turn a row into the file name and the pixel size for
 * one output scale.
 */
#include "Catalogue.h"

#include "Painters.h"

#include <cmath>

namespace tendril::artwork {
namespace {

using P = std::function<void(Canvas&)>;

// Every painter here is either a plain function or a lambda that captures nothing, so no row
// depends on outside state and any row can be painted at any scale.
std::vector<Artwork> buildCatalogue() {
    // Each row gives the name, then the width and height in points, then the painter. Painters
    // read their size back through Canvas::width() and height(), so one painter can serve rows of
    // different sizes: the three badge widths, and the effect overlays at 320 and at 60 points.
    // Paired rows such as btn01 and btn01_h call one painter and differ only in a state flag.
    // Sizes may be fractional (k2top is 13.5 points high); pixelsFor rounds them for each scale.
    std::vector<Artwork> table{
        // First-launch guide, full window.
        {"carousel1.png", 320, 480, [](Canvas& c) { guidePage(c, 1); }},
        {"carousel2.png", 320, 480, [](Canvas& c) { guidePage(c, 2); }},
        {"carousel3.png", 320, 480, [](Canvas& c) { guidePage(c, 3); }},
        {"carousel4.png", 320, 480, [](Canvas& c) { guidePage(c, 4); }},
        {"carousel5.png", 320, 480, [](Canvas& c) { guidePage(c, 5); }},

        // Tab bar: background, the five tabs unselected and selected, the message badges.
        {"tab_bg.png", 320, 61, tabBarBackground},
        {"tab1.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Home, "我的", false, false); }},
        {"tab2.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Heart, "关注", false, false); }},
        {"tab3.png", 81, 55, [](Canvas& c) { tabButton(c, Glyph::Camera, "", false, true); }},
        {"tab4.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Bubble, "消息", false, false); }},
        {"tab5.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Gear, "更多", false, false); }},
        {"tab_1.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Home, "我的", true, false); }},
        {"tab_2.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Heart, "关注", true, false); }},
        {"tab_3.png", 81, 55, [](Canvas& c) { tabButton(c, Glyph::Camera, "", true, true); }},
        {"tab_4.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Bubble, "消息", true, false); }},
        {"tab_5.png", 55, 43, [](Canvas& c) { tabButton(c, Glyph::Gear, "更多", true, false); }},
        {"Badge1w.png", 25, 23, badge},
        {"Badge2w.png", 34, 23, badge},
        {"Badge3w.png", 40, 23, badge},

        // Navigation bar and its buttons.
        {"bar_bg.png", 320, 44, navigationBar},
        {"btn01.png", 50, 31, [](Canvas& c) { backButton(c, false); }},
        {"btn01_h.png", 50, 31, [](Canvas& c) { backButton(c, true); }},
        {"btn02.png", 50, 31, [](Canvas& c) { barButton(c, false); }},
        {"btn02_h.png", 50, 31, [](Canvas& c) { barButton(c, true); }},
        {"btni1.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::Grid, false); }},
        {"btni1_h.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::Grid, true); }},
        {"btni2.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::Timeline, false); }},
        {"btni2_h.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::Timeline, true); }},
        {"btni3.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::People, false); }},
        {"btni3_h.png", 29, 31, [](Canvas& c) { iconButton(c, Glyph::People, true); }},
        // Two-part title switches: 1 normal, 2 pressed, 3 selected.
        {"btnl1.png", 60, 31, [](Canvas& c) { segment(c, true, ButtonState::Normal); }},
        {"btnl2.png", 60, 31, [](Canvas& c) { segment(c, true, ButtonState::Pressed); }},
        {"btnl3.png", 60, 31, [](Canvas& c) { segment(c, true, ButtonState::Selected); }},
        {"btnr1.png", 60, 31, [](Canvas& c) { segment(c, false, ButtonState::Normal); }},
        {"btnr2.png", 60, 31, [](Canvas& c) { segment(c, false, ButtonState::Pressed); }},
        {"btnr3.png", 60, 31, [](Canvas& c) { segment(c, false, ButtonState::Selected); }},

        // Buttons in screens.
        {"btn05.png", 60, 25, [](Canvas& c) { lightButton(c, false); }},
        {"btn05_h.png", 60, 25, [](Canvas& c) { lightButton(c, true); }},
        {"btn07.png", 300, 45, [](Canvas& c) { wideButton(c, false, true); }},
        {"btn07_h.png", 300, 45, [](Canvas& c) { wideButton(c, true, true); }},
        {"btn08.png", 300, 45, [](Canvas& c) { wideButton(c, false, false); }},
        {"btn08_h.png", 300, 45, [](Canvas& c) { wideButton(c, true, false); }},
        {"btn_close.png", 29, 29, [](Canvas& c) { closeButton(c, false); }},
        {"close_btn_src_normal.png", 29, 29, [](Canvas& c) { closeButton(c, false); }},
        {"closeimg.png", 29, 29, [](Canvas& c) { closeButton(c, true); }},
        {"radio0.png", 16, 16, [](Canvas& c) { radio(c, false); }},
        {"radio1.png", 16, 16, [](Canvas& c) { radio(c, true); }},
        {"bb_tab_1.png", 140, 36, [](Canvas& c) { authTab(c, "新用户", true, true); }},
        {"bb_tab_2.png", 140, 36, [](Canvas& c) { authTab(c, "绑定已有账号", false, false); }},
        {"bb_tab_3.png", 140, 36, [](Canvas& c) { authTab(c, "新用户", false, true); }},
        {"bb_tab_4.png", 140, 36, [](Canvas& c) { authTab(c, "绑定已有账号", true, false); }},
        {"+.png", 12, 12, [](Canvas& c) { plainIcon(c, Glyph::Plus, palette::ink); }},

        // Table rows by position.
        {"list_first.png", 300, 44, [](Canvas& c) { listRow(c, RowPosition::First); }},
        {"list_normal.png", 300, 44, [](Canvas& c) { listRow(c, RowPosition::Middle); }},
        {"list_last.png", 300, 44, [](Canvas& c) { listRow(c, RowPosition::Last); }},
        {"list_one.png", 300, 44, [](Canvas& c) { listRow(c, RowPosition::Only); }},

        // Home page: header, avatars, gender icons (drawn large: the profile's gender buttons
        // show them big, the header and lists at 16-20 points), the day frame and the
        // take-photo marker.
        {"sz180x180.png", 180, 180, avatarPlaceholder},
        {"head_s.png", 50, 50, avatarPlaceholder},
        {"head_l.png", 120, 120, avatarPlaceholder},
        {"male.png", 40, 40, [](Canvas& c) { genderIcon(c, true, false); }},
        {"female.png", 40, 40, [](Canvas& c) { genderIcon(c, false, false); }},
        {"male_selected.png", 40, 40, [](Canvas& c) { genderIcon(c, true, true); }},
        {"female_selected.png", 40, 40, [](Canvas& c) { genderIcon(c, false, true); }},
        {"boy.png", 12, 14, [](Canvas& c) { childIcon(c, true); }},
        {"girl.png", 9, 14, [](Canvas& c) { childIcon(c, false); }},
        {"hbg1.png", 320, 35, dayHeader},
        {"k1top.png", 300, 14, [](Canvas& c) { cardPiece(c, 1, CardPiece::Top); }},
        {"k1center.png", 300, 55, [](Canvas& c) { cardPiece(c, 1, CardPiece::Centre); }},
        {"k1foot.png", 300, 6, [](Canvas& c) { cardPiece(c, 1, CardPiece::Foot); }},
        {"dc.png", 64, 64, takePhotoMarker},
        {"ico_sc2.png", 15, 15, [](Canvas& c) { uploadMark(c, true); }},

        // Tiles: backs, placeholders and age badges.
        {"photo_back.png", 75, 75, tileBack},
        {"thumbnail.png", 100, 100, [](Canvas& c) { picturePlaceholder(c, true); }},
        {"photo_default.png", 100, 100, [](Canvas& c) { picturePlaceholder(c, false); }},
        {"zpzz1.png", 69, 15, [](Canvas& c) { ageBadge(c, false); }},
        {"zpzz2.png", 100, 20, [](Canvas& c) { ageBadge(c, true); }},

        // Empty lists and first-use guides.
        {"tip_attention.png", 320, 416,
         [](Canvas& c) {
             // Each empty-list tip passes a title, a message with a \n between its two sentences,
             // and the glyph shown with them.
             emptyTip(c, "还没有关注的宝宝", "去看看大家的宝宝吧\n喜欢就关注，新照片会出现在这里",
                      Glyph::People);
         }},
        {"tip_bless.png", 320, 416,
         [](Canvas& c) {
             emptyTip(c, "还没有收到祝福", "给宝宝拍张照片\n亲友的祝福会出现在这里", Glyph::Heart);
         }},
        {"tip_remind.png", 320, 416,
         [](Canvas& c) {
             emptyTip(c, "暂时没有新提醒", "拍下宝宝的新照片\n关注和喜欢的提醒会出现在这里", Glyph::Camera);
         }},
        {"guide_bless.png", 320, 460, [](Canvas& c) { firstUseGuide(c, false); }},
        {"guide_photo.png", 320, 460, [](Canvas& c) { firstUseGuide(c, true); }},
        {"tipbg.png", 300, 33, tipBanner},

        // Photo detail: upload banner, source icons, like and blessing tools, input bar.
        {"sc_bg1.png", 320, 22, uploadBanner},
        {"ico_sc.png", 18, 14, [](Canvas& c) { uploadMark(c, false); }},
        {"ico_phone.png", 14, 14, [](Canvas& c) { plainIcon(c, Glyph::Phone, palette::inkSoft); }},
        {"ico_pc.png", 14, 14, [](Canvas& c) { plainIcon(c, Glyph::Computer, palette::inkSoft); }},
        // The map pin beside the place a photo was taken.
        {"ico_map.png", 12, 14,
         [](Canvas& c) {
             // r = w / 2 - 1 leaves one point on each side of the head: at 12 by 14 points, r is 5
             // and the head's centre sits at (6, 6).
             const double w = c.width(), h = c.height(), r = w / 2 - 1;
             cairo_t* cr = c.cr();
             // The path starts at the pin's tip, half a point above the bottom edge.
             cairo_move_to(cr, w / 2, h - 0.5);
             // The end angle 0.2π is smaller than the start angle 0.8π, so cairo_arc adds 2π and
             // sweeps from 0.8π to 2.2π, over the top of the head. Cairo first draws a line from
             // the tip to the arc's start, and close_path draws the other side back to the tip.
             cairo_arc(cr, w / 2, r + 1, r, M_PI * 0.8, M_PI * 0.2);
             cairo_close_path(cr);
             c.fill(palette::brand);
             // A paper-coloured dot of radius 2 (0.4 × 5) is painted over the head; it is not cut
             // out, so the pin stays opaque there.
             c.circle(w / 2, r + 1, r * 0.4);
             c.fill(palette::paper);
         }},
        {"tab2_01.png", 30, 30, [](Canvas& c) { toolIcon(c, Glyph::HeartOutline, false); }},
        {"tab2_01h.png", 30, 30, [](Canvas& c) { toolIcon(c, Glyph::Heart, true); }},
        {"tab2_02.png", 30, 30, [](Canvas& c) { toolIcon(c, Glyph::BubbleOutline, false); }},
        {"tab2_02h.png", 30, 30, [](Canvas& c) { toolIcon(c, Glyph::Bubble, true); }},
        {"line.png", 300, 2, separator},
        {"texbg.png", 320, 73, inputBar},

        // Message centre.
        {"new1.png", 20, 16, newMark},
        {"hf1.png", 40, 40, [](Canvas& c) { toolIcon(c, Glyph::BubbleOutline, false); }},
        {"k2top.png", 262, 13.5, [](Canvas& c) { cardPiece(c, 2, CardPiece::Top); }},
        {"k2center.png", 262, 20, [](Canvas& c) { cardPiece(c, 2, CardPiece::Centre); }},
        {"k2foot.png", 262, 7, [](Canvas& c) { cardPiece(c, 2, CardPiece::Foot); }},
        {"k4top.png", 300, 6, [](Canvas& c) { cardPiece(c, 4, CardPiece::Top); }},
        {"k4center.png", 300, 55, [](Canvas& c) { cardPiece(c, 4, CardPiece::Centre); }},
        {"k4foot.png", 300, 6, [](Canvas& c) { cardPiece(c, 4, CardPiece::Foot); }},

        // Feedback bubbles and the about page.
        {"tlk1.png", 200, 36, [](Canvas& c) { chatBubble(c, false); }},
        {"tlk2.png", 200, 36, [](Canvas& c) { chatBubble(c, true); }},
        {"about_me_1.png", 57, 30, [](Canvas& c) { aboutDecoration(c, 1); }},
        {"about_me_2.png", 87, 34, [](Canvas& c) { aboutDecoration(c, 2); }},

        // Effect overlays, stretched over the whole picture, and their small copies.
        {"spring.png", 320, 320, [](Canvas& c) { effectOverlay(c, Effect::Spring); }},
        {"gorgeous.png", 320, 320, [](Canvas& c) { effectOverlay(c, Effect::Gorgeous); }},
        {"wave.png", 320, 320, [](Canvas& c) { effectOverlay(c, Effect::Wave); }},
        {"spring_s.png", 60, 60, [](Canvas& c) { effectOverlay(c, Effect::Spring); }},
        {"gorgeous_s.png", 60, 60, [](Canvas& c) { effectOverlay(c, Effect::Gorgeous); }},
        {"wave_s.png", 60, 60, [](Canvas& c) { effectOverlay(c, Effect::Wave); }},

        // Photo intake and effects: the tab's two cards, the picture tools, the describe row.
        {"intake_camera.png", 130, 130, [](Canvas& c) { intakeCard(c, Glyph::Camera, "拍照", false); }},
        {"intake_camera_h.png", 130, 130, [](Canvas& c) { intakeCard(c, Glyph::Camera, "拍照", true); }},
        {"intake_album.png", 130, 130, [](Canvas& c) { intakeCard(c, Glyph::Picture, "从相册选取", false); }},
        {"intake_album_h.png", 130, 130,
         [](Canvas& c) { intakeCard(c, Glyph::Picture, "从相册选取", true); }},
        {"ico_rotate.png", 28, 28, [](Canvas& c) { plainIcon(c, Glyph::Rotate, palette::paper); }},
        {"ico_fullscreen.png", 28, 28, [](Canvas& c) { plainIcon(c, Glyph::Expand, palette::paper); }},
        {"ico_date.png", 16, 16, [](Canvas& c) { plainIcon(c, Glyph::Calendar, palette::inkSoft); }},
        {"ico_place.png", 16, 16, [](Canvas& c) { plainIcon(c, Glyph::Pin, palette::inkSoft); }},
    };
    return table;
}

} // namespace

// Returns the same vector on every call. The table is never changed after it is built, so callers
// may keep references to it and pointers into it.
const std::vector<Artwork>& catalogue() {
    // A function-local static is built on the first call, and C++ runs that initialisation only
    // once even when several threads call at the same moment.
    static const std::vector<Artwork> table = buildCatalogue();
    return table;
}

const Artwork* findArtwork(std::string_view name) {
    for (const auto& artwork : catalogue())
        if (artwork.name == name) return &artwork;
    return nullptr;
}

// Scale 1 returns the name unchanged. Otherwise the scale tag goes in front of the last dot:
// "+.png" at scale 2 gives "+@2x.png". A name with no dot gets the tag at its end ("badge" gives
// "badge@2x"): rfind returns npos, substr(0, npos) keeps the whole name, and the extension is
// empty.
std::string fileNameAtScale(std::string_view name, int scale) {
    if (scale == 1) return std::string(name);
    auto dot = name.rfind('.');
    std::string stem(name.substr(0, dot));
    std::string extension(dot == std::string_view::npos ? "" : name.substr(dot));
    return stem + "@" + std::to_string(scale) + "x" + extension;
}

// Rounds half away from zero after scaling and never returns less than 1. k2top's 13.5 points give
// 14 pixels at 1x and 27 at 2x, so the 2x size need not be exactly twice the 1x size; a 0.2-point
// size still gives 1 pixel.
int pixelsFor(double points, int scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

} // namespace tendril::artwork
