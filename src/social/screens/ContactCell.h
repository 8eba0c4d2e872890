#pragma once

#include "browse/MyUIButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "social/ContactRows.h"

#include <functional>
#include <memory>

namespace tendril {

// A row of the matched phone book: the name and number, the member found for the number
// (name, baby's gender and name) and the action button for the contact's state, which
// carries the number and the state.
class ContactCell : public platform::TableViewCell {
public:
    static constexpr const char* identifier = "MatchedContact";
    static constexpr double rowHeight = 44;

    ContactCell();
    const char* className() const override { return "ContactCell"; }

    void show(const MatchedContact& contact, std::size_t row, std::size_t count);

    platform::Label& nameLabel() { return *name_; }
    platform::Label& numberLabel() { return *number_; }
    platform::Label& usernameLabel() { return *username_; }
    platform::Label& babynameLabel() { return *babyname_; }
    platform::ImageView& genderIcon() { return *gender_; }
    platform::ImageView& background() { return *background_; }
    MyUIButton& actionButton() { return *action_; }

    // The "邀请" button was pressed.
    std::function<void(MyUIButton& button)> onInvite;

private:
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Label> name_;
    std::shared_ptr<platform::Label> number_;
    std::shared_ptr<platform::Label> username_;
    std::shared_ptr<platform::Label> babyname_;
    std::shared_ptr<platform::ImageView> gender_;
    std::shared_ptr<MyUIButton> action_;
};

} // namespace tendril
