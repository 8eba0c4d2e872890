/*
 * Builds a blessing-list row once per cell and refills it for each blessing or reply shown. The
 * reuse identifier picks the layout: blessing rows show the avatar and the reply count, reply rows
 * the "回复：" label and the answered name. The names, "回复：" and the time are laid left to right on
 * one line, each starting after the previous frame and cut off at x = 250. Taps read author_ and
 * answeredPerson_ when they happen, so a reused cell reports whoever it shows now.
 */
#include "detail/screens/BlessRowCell.h"

#include "detail/BlessLayout.h"
#include "detail/DetailTexts.h"
#include "platform/graphics/TextMetrics.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double textX = 42;
constexpr double textY = 28;
constexpr double nameY = 6;
constexpr double nameHeight = 20;
constexpr double timeWidth = 150;
constexpr double timeHeight = 12;
constexpr double saidWidth = 33;
constexpr double replyButtonX = 253;
constexpr double replyButtonSide = 50;
constexpr double replyImageInset = 15;
// The name line ends where the reply button begins.
constexpr double lineEnd = 250;

Color brand() { return Color::rgb(228, 104, 99); }

std::string textOf(const MaybeText& value) { return value.value_or(""); }

std::shared_ptr<Label> makeLabel(double size, double grey) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white(grey));
    label->setBackgroundColor(Color::clear());
    return label;
}

std::shared_ptr<MyUIButton> makeNameButton() {
    auto button = std::make_shared<MyUIButton>();
    button->setTitleColor(brand());
    button->setTitleColor(brand().withAlpha(0.5), ControlState::Highlighted);
    button->titleLabel().setFont(Font::systemFont(blesslayout::textFontSize));
    return button;
}

} // namespace

BlessRowCell::BlessRowCell(const char* identifier) : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::white());
    // Any identifier other than blessingIdentifier gets the reply layout.
    const bool blessingRow = std::string(identifier) == blessingIdentifier;
    View& content = contentView();

    // Blessing rows separate across the full 300 width; reply rows start the line at the text's x,
    // 42.
    separator_ =
        std::make_shared<ImageView>(blessingRow ? Rect{0, 0, 300, 2} : Rect{textX, 0, 258, 2}, "line.png");
    content.addSubview(separator_);

    avatar_ = std::make_shared<AsyncImageView>(Rect{5, 8, 33, 33});
    avatar_->setCornerRadius(5);
    avatar_->setClipsToBounds(true);
    avatar_->setHidden(!blessingRow);
    // The tap captures this, not the person, so it reads the row's current author.
    avatar_->onTap = [this] { tapped(author_); };
    content.addSubview(avatar_);

    name_ = makeNameButton();
    name_->onTap = [this] { tapped(author_); };
    content.addSubview(name_);
    said_ = makeLabel(11, 0.8);
    said_->setText("回复：");
    said_->setHidden(blessingRow);
    content.addSubview(said_);
    answered_ = makeNameButton();
    answered_->setHidden(blessingRow);
    answered_->onTap = [this] { tapped(answeredPerson_); };
    content.addSubview(answered_);
    time_ = makeLabel(11, 0.8);
    content.addSubview(time_);

    text_ = makeLabel(blesslayout::textFontSize, 0.2);
    text_->setNumberOfLines(0);
    text_->setLineBreakMode(LineBreakMode::WordWrap);
    content.addSubview(text_);

    replyButton_ = std::make_shared<AvatarButton>(Rect{replyButtonX, 2, replyButtonSide, replyButtonSide});
    replyButton_->setImageNamed("hf1.png");
    replyButton_->setImageNamed("tab2_02h.png", ControlState::Highlighted);
    replyButton_->setImageEdgeInsets({replyImageInset, replyImageInset, replyImageInset, replyImageInset});
    replyButton_->onTap = [this] {
        if (onReply) onReply(*replyButton_);
    };
    content.addSubview(replyButton_);

    replyCount_ = makeLabel(12, 0.8);
    replyCount_->setFrame({260, 46, 40, 14});
    // Hidden until a blessing with at least one reply is shown.
    replyCount_->setHidden(true);
    content.addSubview(replyCount_);
}

void BlessRowCell::tapped(const Person& person) {
    if (onAuthor) onAuthor(person.userid, person.username);
}

double BlessRowCell::nameWidth(const std::string& name) {
    // Without a shared map every call measures again; with one, each name is measured once and
    // later rows read the stored width.
    if (nameWidths_) {
        if (auto found = nameWidths_->find(name); found != nameWidths_->end()) return found->second;
    }
    const double width = TextMetrics::measure(name, Font::systemFont(blesslayout::textFontSize)).width;
    if (nameWidths_) nameWidths_->emplace(name, width);
    return width;
}

void BlessRowCell::placeName(MyUIButton& button, double x, const std::string& name) {
    button.setTitle(name);
    // The width is the measured width cut at the line's end: a name 300 wide at x = 42 gets 208,
    // and one starting past 250 gets 0.
    button.setFrame({x, nameY, std::min(nameWidth(name), std::max(0.0, lineEnd - x)), nameHeight});
}

void BlessRowCell::placeTime(double x, const std::string& time) {
    time_->setText(time);
    // At most 150 wide: a time at x = 120 gets 130, at x = 60 gets 150, and past 250 gets 0.
    time_->setFrame({x, nameY + 4, std::clamp(lineEnd - x, 0.0, timeWidth), timeHeight});
}

void BlessRowCell::placeText(const std::string& text, double height) {
    text_->setText(text);
    // Empty text gets no height, and a negative height is taken as 0.
    text_->setFrame({textX, textY, blesslayout::textWidth, text.empty() ? 0 : std::max(0.0, height)});
}

void BlessRowCell::showAvatar(const std::string& reference) {
    // A reused cell showing the same avatar does not load it again; an empty reference sets the
    // default picture each time.
    if (reference == avatarShown_ && !reference.empty()) return;
    avatarShown_ = reference;
    if (reference.empty())
        avatar_->setDefaultImage("head_s.png");
    else
        avatar_->loadImage(reference);
}

void BlessRowCell::showBlessing(const PhotoBlessInfo& blessing) {
    author_ = {textOf(blessing.userid), textOf(blessing.username)};
    avatar_->setUserid(author_.userid);
    avatar_->setUsername(author_.username);
    showAvatar(textOf(blessing.avatar));
    placeName(*name_, textX, author_.username);
    name_->setUserid(author_.userid);
    name_->setUsername(author_.username);
    // The time starts 6 points after the name's clipped frame, so placeName must run first.
    placeTime(name_->frame().maxX() + 6, textOf(blessing.difftime));

    // The row's height already holds its text's measured height.
    const bool replies = detailtexts::countOf(blessing.replyblessnum) >= 1;
    // A blessing without a measured height shows its text with height 0.
    placeText(textOf(blessing.blessdesc), blesslayout::measuredTextHeight(blessing).value_or(0));
    replyButton_->setBlessid(textOf(blessing.blessid));
    replyButton_->setReplyuid(author_.userid);
    replyCount_->setHidden(!replies);
    // While hidden the label keeps its old text; it is only set when shown.
    if (replies) replyCount_->setText(detailtexts::replyCountText(textOf(blessing.replyblessnum)));
}

void BlessRowCell::showReply(const ReplyInfo& reply, const std::string& blessid) {
    author_ = {textOf(reply.userid), textOf(reply.username)};
    answeredPerson_ = {textOf(reply.replyuid), textOf(reply.replyusername)};
    placeName(*name_, textX, author_.username);
    name_->setUserid(author_.userid);
    // "回复：" sits 2 points after the replier's name, at most 33 wide before the line's end, and the
    // answered name starts where it ends.
    const double saidX = name_->frame().maxX() + 2;
    said_->setFrame({saidX, nameY + 3, std::clamp(lineEnd - saidX, 0.0, saidWidth), 14});
    placeName(*answered_, said_->frame().maxX(), answeredPerson_.username);
    answered_->setUserid(answeredPerson_.userid);
    placeTime(answered_->frame().maxX() + 6, textOf(reply.difftime));

    // The text height comes from the row's displayHeight with blesslayout's replyRowBase and
    // missingPartHeight, so nothing is measured here.
    placeText(textOf(reply.replyblessdesc),
              reply.displayHeight - blesslayout::replyRowBase + blesslayout::missingPartHeight);
    // The button carries the blessing the reply belongs to and the replier, the person a new reply
    // from here would answer.
    replyButton_->setBlessid(blessid);
    replyButton_->setReplyuid(author_.userid);
}

} // namespace tendril
