#pragma once

#include "browse/AsyncImageView.h"
#include "browse/MyUIButton.h"
#include "model/BlessInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril {

// A row of the blessing list ("CellBless"): the separator and the new mark, the author's
// avatar and name, the relative time, the text, the reply button on the right and the quote
// box under the text (the user's own blessing that was answered, or the photo's thumbnail).
// A transparent button over text and quote opens the photo.
//
// The row only reports what was touched; the screen clears the new marks and acts.
class BlessMessageCell : public platform::TableViewCell {
public:
    static constexpr const char* identifier = "CellBless";

    BlessMessageCell();
    const char* className() const override { return "BlessMessageCell"; }

    // Lays the row out for `bless` at row `row` (the first row starts 5 points lower).
    void show(const BlessInfo& bless, int row);

    std::function<void(std::string userid, std::string username)> onUser;
    std::function<void(std::string photouserid, std::string photoid)> onPhoto;
    std::function<void(int row)> onReply;

    AsyncImageView& avatar() { return *avatar_; }
    MyUIButton& nameButton() { return *name_; }
    platform::Label& timeLabel() { return *time_; }
    platform::Label& mainText() { return *text_; }
    platform::Label& quoteLabel() { return *quote_; }
    AsyncImageView& thumbnail() { return *thumbnail_; }
    platform::Button& replyButton() { return *reply_; }
    MyUIButton& photoButton() { return *photo_; }
    platform::ImageView& newMark() { return *newMark_; }
    platform::View& quoteBox() { return *quoteBox_; }

private:
    std::shared_ptr<platform::ImageView> separator_;
    std::shared_ptr<platform::ImageView> newMark_;
    std::shared_ptr<AsyncImageView> avatar_;
    std::shared_ptr<MyUIButton> name_;
    std::shared_ptr<platform::Label> time_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<platform::View> quoteBox_;
    std::shared_ptr<platform::ImageView> quoteTop_;
    std::shared_ptr<platform::ImageView> quoteCenter_;
    std::shared_ptr<platform::ImageView> quoteFoot_;
    std::shared_ptr<platform::Label> quote_;
    std::shared_ptr<AsyncImageView> thumbnail_;
    std::shared_ptr<MyUIButton> photo_;
    std::shared_ptr<platform::Button> reply_;
};

} // namespace tendril
