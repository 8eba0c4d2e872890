#pragma once

#include "browse/AsyncImageView.h"
#include "browse/AvatarButton.h"
#include "browse/MyUIButton.h"
#include "model/PhotoBlessInfo.h"
#include "model/ReplyInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace tendril {

// One row of the blessing list under a photo: a blessing (row 0 of its section) or one of
// its open replies. The row shows the author's avatar and name (both open the author), the
// time, the text in as many lines as it needs, and a reply button that carries the
// blessing and the person a reply would answer.
//
// Blessing row: separator "line.png" 300 wide; avatar 33 × 33; the name in 13-point brand
// colour; the time 80 % grey; the text at (42, 28), 220 wide, 13-point 20 % grey; the reply
// button "hf1.png" at x = 253 carrying the blessing and its author; "[%@]条" at x = 260
// when the blessing has replies.
// Reply row: separator from x = 42, 258 wide; the replier's name, "回复：", the name of the
// person answered, the time; the text; a reply button carrying the blessing and the replier.
//
// A row's parts are made once and filled again when the cell is reused; the text's height
// comes from the row's measured height, so showing a row measures at most its names.
class BlessRowCell : public platform::TableViewCell {
public:
    static constexpr const char* blessingIdentifier = "blessing";
    static constexpr const char* replyIdentifier = "reply";

    explicit BlessRowCell(const char* identifier);
    const char* className() const override { return "BlessRowCell"; }

    // Widths of names already measured, kept by the table so rows drawn again do not
    // measure them again. Not owned; may be null.
    void setNameWidths(std::unordered_map<std::string, double>* widths) { nameWidths_ = widths; }

    // Who was tapped: the author's (or the answered person's) id and name.
    std::function<void(const std::string& userid, const std::string& username)> onAuthor;
    std::function<void(AvatarButton& button)> onReply;

    void showBlessing(const PhotoBlessInfo& blessing);
    void showReply(const ReplyInfo& reply, const std::string& blessid);

    platform::Label* textView() const { return text_.get(); }
    AvatarButton* replyButton() const { return replyButton_.get(); }
    // The reply count, or null while the blessing has no replies.
    platform::Label* replyCountLabel() const { return replyCount_->isHidden() ? nullptr : replyCount_.get(); }
    AsyncImageView* avatar() const { return avatar_.get(); }

private:
    struct Person {
        std::string userid;
        std::string username;
    };
    void placeName(MyUIButton& button, double x, const std::string& name);
    double nameWidth(const std::string& name);
    void placeTime(double x, const std::string& time);
    void placeText(const std::string& text, double height);
    void showAvatar(const std::string& reference);
    void tapped(const Person& person);

    std::shared_ptr<platform::ImageView> separator_;
    std::shared_ptr<AsyncImageView> avatar_;
    std::shared_ptr<MyUIButton> name_;
    std::shared_ptr<platform::Label> said_;
    std::shared_ptr<MyUIButton> answered_;
    std::shared_ptr<platform::Label> time_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<AvatarButton> replyButton_;
    std::shared_ptr<platform::Label> replyCount_;
    Person author_;
    Person answeredPerson_;
    std::string avatarShown_;
    std::unordered_map<std::string, double>* nameWidths_ = nullptr;
};

} // namespace tendril
