/*
 * Table cell for one matched phone-book contact. The constructor builds the fixed-frame labels,
 * gender icon and action button once. show() refills all of them from the ContactRows helpers on
 * every call, so a reused cell takes each field anew. A press on the action button is forwarded to
 * onInvite, which the contacts screen sets.
 */
#include "social/screens/ContactCell.h"

namespace tendril {

using namespace platform;

namespace {

std::shared_ptr<Label> makeLabel(Rect frame, double size, Color color) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace

ContactCell::ContactCell() : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clear());
    // The background image view spans 300 by rowHeight, the same width as the contacts table.
    background_ = std::make_shared<ImageView>(Rect{0, 0, 300, rowHeight});
    setBackgroundView(background_);
    View& content = contentView();
    content.setBackgroundColor(Color::clear());

    name_ = makeLabel({10, 3, 150, 22}, 16, Color::black());
    number_ = makeLabel({10, 25, 120, 18}, 15, Color::gray());
    // The member's name and the gender icon both start at x 130, with the icon under the name. The
    // baby's name sits to the icon's right at x 150.
    username_ = makeLabel({130, 2, 100, 22}, 16, Color::rgb(228, 104, 99));
    babyname_ = makeLabel({150, 21, 80, 22}, 15, Color::white(0.2));
    gender_ = std::make_shared<ImageView>(Rect{130, 23, 20, 20});
    for (const auto& view :
         std::initializer_list<std::shared_ptr<View>>{name_, number_, username_, babyname_, gender_})
        content.addSubview(view);

    action_ = std::make_shared<MyUIButton>(Rect{230, 11, 60, 25});
    action_->titleLabel().setFont(Font::systemFont(16));
    action_->setBackgroundImageNamed("btn05.png");
    action_->setBackgroundImageNamed("btn05_h.png", ControlState::Highlighted);
    // The handler is called only if one is set. It receives the button itself, so it can read the
    // number that show() stored on it.
    action_->onTap = [this] {
        if (onInvite) onInvite(*action_);
    };
    content.addSubview(action_);
}

void ContactCell::show(const MatchedContact& contact, std::size_t row, std::size_t count) {
    background_->setImageNamed(contactRowBackground(row, count));
    name_->setText(contact.name);
    number_->setText(contactNumberText(contact.mobile));
    username_->setText(contact.username);
    // Each text is hidden when empty, so a non-member shows no blank labels. Both the text and the
    // visibility are set on every call because cells are reused.
    username_->setHidden(contact.username.empty());
    babyname_->setText(contact.babyname);
    babyname_->setHidden(contact.babyname.empty());
    gender_->setHidden(contact.gender.empty());
    // Any non-empty gender other than "male" gets female.png.
    if (!contact.gender.empty()) gender_->setImageNamed(contact.gender == "male" ? "male.png" : "female.png");

    const ContactAction action = contactAction(contact.status);
    // The button carries the number and the status as text (status 1 becomes "1"), so a press
    // handler reads them off the button and not from the row.
    action_->setMobile(contact.mobile);
    action_->setStatus(std::to_string(contact.status));
    action_->setTitle(action.title);
    action_->setTitleColor(action.grey ? Color::gray() : Color::black());
    // The button is disabled for every status except 0, the only one whose action acts.
    action_->setEnabled(action.acts);
}

} // namespace tendril
