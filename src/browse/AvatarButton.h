#pragma once

#include "platform/ui/Button.h"

#include <string>

namespace tendril {

// A button on a person's avatar or name that carries who it stands for: the user, the
// blessing the row shows and the person a reply goes to.
class AvatarButton : public platform::Button {
public:
    using platform::Button::Button;
    const char* className() const override { return "AvatarButton"; }

    const std::string& userid() const { return userid_; }
    void setUserid(std::string value) { userid_ = std::move(value); }
    const std::string& blessid() const { return blessid_; }
    void setBlessid(std::string value) { blessid_ = std::move(value); }
    const std::string& replyuid() const { return replyuid_; }
    void setReplyuid(std::string value) { replyuid_ = std::move(value); }

    // Removes every subview, the button's own title and picture views included.
    void removeAllSubviews();

private:
    std::string userid_;
    std::string blessid_;
    std::string replyuid_;
};

} // namespace tendril
