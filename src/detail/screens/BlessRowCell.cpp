#include "detail/screens/BlessRowCell.h"

#include "detail/BlessLayout.h"
#include "detail/DetailTexts.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/ImageView.h"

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
constexpr double replyButtonX = 253;
constexpr double replyButtonSide = 50;
constexpr double replyImageInset = 15;
// The name line ends where the reply button begins.
constexpr double lineEnd = 250;

Color brand() { return Color::rgb(228, 104, 99); }

std::string textOf(const MaybeText& value) { return value.value_or(""); }

} // namespace

BlessRowCell::BlessRowCell(const char* identifier) : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::white());
}

void BlessRowCell::clear() {
    auto parts = contentView().subviews();
    for (auto& part : parts) part->removeFromSuperview();
    avatar_.reset();
    text_.reset();
    replyButton_.reset();
    replyCount_.reset();
}

std::shared_ptr<MyUIButton> BlessRowCell::makeNameButton(double x, const std::string& userid,
                                                         const std::string& name) {
    const Font font = Font::systemFont(blesslayout::textFontSize);
    const double width = std::min(TextMetrics::measure(name, font).width, std::max(0.0, lineEnd - x));
    auto button = std::make_shared<MyUIButton>(Rect{x, nameY, width, nameHeight});
    button->setTitle(name);
    button->setTitleColor(brand());
    button->setTitleColor(brand().withAlpha(0.5), ControlState::Highlighted);
    button->titleLabel().setFont(font);
    button->setUserid(userid);
    button->setUsername(name);
    button->onTap = [this, userid, name] {
        if (onAuthor) onAuthor(userid, name);
    };
    contentView().addSubview(button);
    return button;
}

std::shared_ptr<Label> BlessRowCell::makeLabel(Rect frame, const std::string& text, double size,
                                               double grey) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white(grey));
    label->setBackgroundColor(Color::clear());
    contentView().addSubview(label);
    return label;
}

void BlessRowCell::addReplyButton(const std::string& blessid, const std::string& replyuid) {
    replyButton_ = std::make_shared<AvatarButton>(Rect{replyButtonX, 2, replyButtonSide, replyButtonSide});
    replyButton_->setImageNamed("hf1.png");
    replyButton_->setImageNamed("tab2_02h.png", ControlState::Highlighted);
    replyButton_->setImageEdgeInsets({replyImageInset, replyImageInset, replyImageInset, replyImageInset});
    replyButton_->setBlessid(blessid);
    replyButton_->setReplyuid(replyuid);
    replyButton_->onTap = [this] {
        if (onReply && replyButton_) onReply(*replyButton_);
    };
    contentView().addSubview(replyButton_);
}

void BlessRowCell::addText(const std::string& text, double height) {
    text_ = makeLabel({textX, textY, blesslayout::textWidth, height}, text, blesslayout::textFontSize, 0.2);
    text_->setNumberOfLines(0);
    text_->setLineBreakMode(LineBreakMode::WordWrap);
}

void BlessRowCell::showBlessing(const PhotoBlessInfo& blessing) {
    clear();
    const std::string userid = textOf(blessing.userid);
    const std::string name = textOf(blessing.username);
    contentView().addSubview(std::make_shared<ImageView>(Rect{0, 0, 300, 2}, "line.png"));

    avatar_ = std::make_shared<AsyncImageView>(Rect{5, 8, 33, 33});
    avatar_->setCornerRadius(5);
    avatar_->setClipsToBounds(true);
    avatar_->setUserid(userid);
    avatar_->setUsername(name);
    avatar_->onTap = [this, userid, name] {
        if (onAuthor) onAuthor(userid, name);
    };
    contentView().addSubview(avatar_);
    avatar_->loadImage(textOf(blessing.avatar));

    auto nameButton = makeNameButton(textX, userid, name);
    const double timeX = nameButton->frame().maxX() + 6;
    makeLabel({timeX, nameY + 4, std::clamp(lineEnd - timeX, 0.0, timeWidth), timeHeight},
              textOf(blessing.difftime), 11, 0.8);

    const std::string text = textOf(blessing.blessdesc);
    addText(text, text.empty() ? 0 : blesslayout::textHeight(text));
    addReplyButton(textOf(blessing.blessid), userid);
    if (detailtexts::countOf(blessing.replyblessnum) >= 1) {
        replyCount_ = makeLabel({260, 46, 40, 14},
                                detailtexts::replyCountText(textOf(blessing.replyblessnum)), 12, 0.8);
    }
}

void BlessRowCell::showReply(const ReplyInfo& reply, const std::string& blessid) {
    clear();
    contentView().addSubview(std::make_shared<ImageView>(Rect{textX, 0, 258, 2}, "line.png"));
    auto replier = makeNameButton(textX, textOf(reply.userid), textOf(reply.username));
    const double saidX = replier->frame().maxX() + 2;
    const double saidWidth = std::clamp(lineEnd - saidX, 0.0, 33.0);
    makeLabel({saidX, nameY + 3, saidWidth, 14}, "回复：", 11, 0.8);
    auto answered = makeNameButton(saidX + saidWidth, textOf(reply.replyuid), textOf(reply.replyusername));
    const double timeX = answered->frame().maxX() + 6;
    makeLabel({timeX, nameY + 4, std::clamp(lineEnd - timeX, 0.0, timeWidth), timeHeight},
              textOf(reply.difftime), 11, 0.8);

    const std::string text = textOf(reply.replyblessdesc);
    addText(text, text.empty() ? 0 : blesslayout::textHeight(text));
    addReplyButton(blessid, textOf(reply.userid));
}

} // namespace tendril
