/*
 * Lays out one blessing row of the message centre. The constructor builds the reusable subviews
 * once and routes their taps to the onUser, onPhoto and onReply callbacks. Those subviews are the
 * separator, the avatar, the name button, the time, the main text, a three-part quote box with a
 * label and a thumbnail, a clear photo button over the text, the reply button and the new mark.
 * show places them all for a given blessing, using the same text and quote heights that
 * blessRowHeight adds up, and shifts the whole row 5 points down for row 0.
 */
#include "messages/screens/BlessMessageCell.h"

#include "messages/MessageRows.h"

namespace tendril {

using namespace tendril::platform;
using namespace tendril::messagerows;

namespace {

// These are layout values in points. The text column starts at x 50, and the 262-wide quote box is
// framed by a 13.5-high top image and a 7-high foot image around a stretched centre image.
constexpr double textX = 50;
constexpr double quoteTopHeight = 13.5;
constexpr double quoteFootHeight = 7;
constexpr double quoteWidth = 262;
constexpr double quoteGap = 2;
// This is the thumbnail's x in row coordinates; inside the quote box it sits at 150 - 50 = 100.
constexpr double thumbnailX = 150;
// The photo button reaches this far past the text and the quote, for a height of h + q + 46.
constexpr double photoButtonExtra = 46;

Color brand() { return Color::rgb(228, 104, 99); }
// A missing field shows as empty text.
std::string textOf(const MaybeText& value) { return value.value_or(""); }

// This is the shared style of the plain labels: the system font at `size` on a transparent
// background.
std::shared_ptr<Label> makeLabel(double size, double grey) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white(grey));
    label->setBackgroundColor(Color::clear());
    return label;
}

// Shows the picture of `reference`, dropping what a reused row showed before.
void showPictureOf(AsyncImageView& view, const std::string& reference) {
    // A reused row that already shows the same non-empty reference keeps its picture. Otherwise
    // the old picture is cleared before loading, so the previous blessing's picture never shows
    // meanwhile. An empty reference still goes to loadImage.
    if (view.reference() == reference && !reference.empty()) return;
    view.showPicture(nullptr);
    view.loadImage(reference);
}

} // namespace

// The subviews are built once with placeholder frames, and show sets every frame for each
// blessing.
BlessMessageCell::BlessMessageCell() : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::white());
    View& content = contentView();

    separator_ = std::make_shared<ImageView>(Rect{0, 0, 320, 2}, "line.png");
    content.addSubview(separator_);

    avatar_ = std::make_shared<AsyncImageView>(Rect{7.5, 5, 32.5, 32.5});
    avatar_->setCornerRadius(4);
    avatar_->setClipsToBounds(true);
    // Each tap handler reads the user stored on the tapped view by show, so a reused cell reports
    // its current blessing.
    avatar_->onTap = [this] {
        if (onUser) onUser(avatar_->userid(), avatar_->username());
    };
    content.addSubview(avatar_);

    name_ = std::make_shared<MyUIButton>();
    name_->titleLabel().setFont(Font::systemFont(12));
    name_->setTitleColor(brand());
    name_->setTitleColor(brand().withAlpha(0.5), ControlState::Highlighted);
    name_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    name_->onTap = [this] {
        if (onUser) onUser(name_->userid(), name_->username());
    };
    content.addSubview(name_);

    time_ = makeLabel(11, 0.4);
    time_->setTextAlignment(TextAlignment::Right);
    content.addSubview(time_);

    text_ = makeLabel(blessFontSize, 0.4);
    text_->setNumberOfLines(0);
    text_->setLineBreakMode(LineBreakMode::WordWrap);
    content.addSubview(text_);

    quoteBox_ = std::make_shared<View>();
    quoteBox_->setBackgroundColor(Color::clear());
    quoteTop_ = std::make_shared<ImageView>(Rect{0, 0, quoteWidth, quoteTopHeight}, "k2top.png");
    // The centre starts 0 high, with the foot right under the top. show stretches the centre to
    // the quote height q and moves the foot below it.
    quoteCenter_ = std::make_shared<ImageView>(Rect{0, quoteTopHeight, quoteWidth, 0}, "k2center.png");
    quoteFoot_ =
        std::make_shared<ImageView>(Rect{0, quoteTopHeight, quoteWidth, quoteFootHeight}, "k2foot.png");
    quoteBox_->addSubview(quoteTop_);
    quoteBox_->addSubview(quoteCenter_);
    quoteBox_->addSubview(quoteFoot_);
    quote_ = makeLabel(blessFontSize, 0.4);
    quote_->setNumberOfLines(0);
    quote_->setLineBreakMode(LineBreakMode::WordWrap);
    quoteBox_->addSubview(quote_);
    // The thumbnail starts empty at the box's x 100, and only photo blessings show it, sized to
    // the photo.
    thumbnail_ = std::make_shared<AsyncImageView>(Rect{thumbnailX - textX, quoteTopHeight, 0, 0});
    thumbnail_->setUserInteractionEnabled(false);
    quoteBox_->addSubview(thumbnail_);
    content.addSubview(quoteBox_);

    // This is a clear, untitled button laid over the text and the quote, and its taps report the
    // photo's owner and id.
    photo_ = std::make_shared<MyUIButton>();
    photo_->setBackgroundColor(Color::clear());
    photo_->onTap = [this] {
        if (onPhoto) onPhoto(photo_->userid(), photo_->photoid());
    };
    content.addSubview(photo_);

    reply_ = std::make_shared<Button>(Rect{278, 15, 40, 40}, ButtonType::Custom);
    reply_->setImageNamed("hf1.png");
    reply_->setImageNamed("tab2_02h.png", ControlState::Highlighted);
    reply_->onTap = [this] {
        // The tag holds the row index set in show, so onReply receives the row.
        if (onReply) onReply(reply_->tag());
    };
    content.addSubview(reply_);

    // The top-right mark is shown only for new blessings.
    newMark_ = std::make_shared<ImageView>(Rect{293, 0, 20, 16}, "new1.png");
    content.addSubview(newMark_);
}

void BlessMessageCell::show(const BlessInfo& bless, int row) {
    const bool first = row == 0;
    // Every frame is offset by t, which is 5 for the first row and 0 for the others.
    const double t = first ? 5 : 0;
    const double h = blessTextHeight(bless);
    const double q = quoteHeight(bless);
    const BlessKind kind = blessKind(bless);
    const std::string userid = textOf(bless.userid);
    const std::string username = textOf(bless.username);

    // The first row has no separator above it.
    separator_->setHidden(first);
    newMark_->setFrame({293, t - 5, 20, 16});
    // An isNew of 0 hides the mark, and any other value shows it.
    newMark_->setHidden(bless.isNew == 0);

    avatar_->setFrame({7.5, t + 5, 32.5, 32.5});
    avatar_->setUserid(userid);
    avatar_->setUsername(username);
    showPictureOf(*avatar_, textOf(bless.avater));

    name_->setFrame({textX, t + 3, 100, 18});
    name_->setTitle(username);
    name_->setUserid(userid);
    name_->setUsername(username);

    time_->setFrame({160, t + 3, 150, 18});
    time_->setText(textOf(bless.blesstime));

    text_->setFrame({textX, t + 25, blessTextWidth, h});
    text_->setText(textOf(bless.response_desc));

    // For example, on row 0 with h = 16 the box starts at 5 + 25 + 16 + 2 = 48 and is 13.5 + q + 7
    // high.
    const double boxY = t + 25 + h + quoteGap;
    quoteBox_->setFrame({textX, boxY, quoteWidth, quoteTopHeight + q + quoteFootHeight});
    quoteCenter_->setFrame({0, quoteTopHeight, quoteWidth, q});
    quoteFoot_->setFrame({0, quoteTopHeight + q, quoteWidth, quoteFootHeight});
    quote_->setText(quoteText(bless));
    if (kind == BlessKind::OnMyPhoto) {
        // The caption takes one 16-point line to the left of the thumbnail, 150 - 50 - 10 = 90
        // wide. The thumbnail uses the photo's own width and height.
        quote_->setFrame({10, quoteTopHeight, thumbnailX - textX - 10, minTextHeight});
        thumbnail_->setHidden(false);
        thumbnail_->setFrame({thumbnailX - textX, quoteTopHeight, bless.photo_width, bless.photo_height});
        showPictureOf(*thumbnail_, textOf(bless.photo_url));
    } else {
        quote_->setFrame({10, quoteTopHeight, quoteTextWidth, q});
        // An own blessing that was answered wraps in full, and any other blessing stays on one
        // line, as quoteHeight gives it one line.
        quote_->setNumberOfLines(kind == BlessKind::ReplyToMine ? 0 : 1);
        thumbnail_->setHidden(true);
    }

    // The button starts at the main text and runs 46 points beyond the text and the quote, so a
    // tap anywhere there opens the photo.
    photo_->setFrame({textX, t + 25, blessTextWidth, h + q + photoButtonExtra});
    photo_->setUserid(textOf(bless.photouserid));
    photo_->setPhotoid(textOf(bless.photo_id));

    reply_->setFrame({278, t + 15, 40, 40});
    reply_->setTag(row);
}

} // namespace tendril
