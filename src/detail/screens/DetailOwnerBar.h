#pragma once

#include "browse/MyUIButton.h"
#include "detail/DetailPhoto.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tendril {

// The band above the photo: the owner's avatar (`headImage`) and name (`username`, white),
// the source icon (`iphoneOrPCPhoto`: "ico_phone.png" for a photo with a `source`, else
// "ico_pc.png") and the time label (`shoottime`, 80 % grey, showing `createdate`). The
// avatar and the name call `onOwner`.
class DetailOwnerBar : public platform::View {
public:
    static constexpr double height = 52;

    DetailOwnerBar();
    const char* className() const override { return "DetailOwnerBar"; }

    void show(const DetailPhoto& photo);
    std::function<void()> onOwner;

    MyUIButton& headImage() { return *headImage_; }
    MyUIButton& username() { return *username_; }
    platform::Label& shoottime() { return *shoottime_; }
    platform::ImageView& iphoneOrPCPhoto() { return *source_; }

private:
    std::shared_ptr<MyUIButton> headImage_;
    std::shared_ptr<MyUIButton> username_;
    std::shared_ptr<platform::Label> shoottime_;
    std::shared_ptr<platform::ImageView> source_;
    std::string avatarShown_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tendril
