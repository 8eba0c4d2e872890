#pragma once

#include "browse/AsyncImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tendril {

// The baby header at the top of a family's page (120 points): the avatar, the nickname with
// the gender icon right after it, the age text and the photo and blessing counters. The home
// page and another family's page fill it from their own calls.
//
// Main thread only.
class BabyHeader : public platform::View {
public:
    static constexpr double height = 120;
    static constexpr double nicknameX = 115;
    static constexpr const char* emptyAvatar = "sz180x180.png";

    BabyHeader();
    const char* className() const override { return "BabyHeader"; }

    AsyncImageView& headImage() { return *headImage_; }
    platform::Label& nikeName() { return *nikeName_; }
    platform::ImageView& gender() { return *gender_; }
    platform::Label& age() { return *age_; }
    platform::Label& photoCount() { return *photoCount_; }
    platform::Label& blessCount() { return *blessCount_; }

    // Shows the baby: the avatar of `photourl` (or "sz180x180.png" when it is empty), the
    // nickname, "male.png" for "male" and "female.png" for anything else, the age text.
    void showBaby(const std::string& nickname, const std::string& gender, const std::string& ageText,
                  const std::string& photourl);
    void setCounts(long long photos, long long blessings);
    // Empty texts, "head_l.png", counters "0".
    void clear();

    // Where the gender icon goes for a nickname of that width.
    static platform::Rect genderFrame(double nicknameWidth);

private:
    std::shared_ptr<AsyncImageView> headImage_;
    std::shared_ptr<platform::Label> nikeName_;
    std::shared_ptr<platform::ImageView> gender_;
    std::shared_ptr<platform::Label> age_;
    std::shared_ptr<platform::Label> photoCount_;
    std::shared_ptr<platform::Label> blessCount_;
};

} // namespace tendril
