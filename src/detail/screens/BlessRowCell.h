#pragma once

#include "browse/AsyncImageView.h"
#include "browse/AvatarButton.h"
#include "browse/MyUIButton.h"
#include "model/PhotoBlessInfo.h"
#include "model/ReplyInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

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
class BlessRowCell : public platform::TableViewCell {
public:
    static constexpr const char* blessingIdentifier = "blessing";
    static constexpr const char* replyIdentifier = "reply";

    explicit BlessRowCell(const char* identifier);
    const char* className() const override { return "BlessRowCell"; }

    // Who was tapped: the author's (or the answered person's) id and name.
    std::function<void(const std::string& userid, const std::string& username)> onAuthor;
    std::function<void(AvatarButton& button)> onReply;

    void showBlessing(const PhotoBlessInfo& blessing);
    void showReply(const ReplyInfo& reply, const std::string& blessid);

    platform::Label* textView() const { return text_.get(); }
    AvatarButton* replyButton() const { return replyButton_.get(); }
    platform::Label* replyCountLabel() const { return replyCount_.get(); }
    AsyncImageView* avatar() const { return avatar_.get(); }

private:
    std::shared_ptr<MyUIButton> makeNameButton(double x, const std::string& userid, const std::string& name);
    std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, const std::string& text, double size,
                                               double grey);
    void addReplyButton(const std::string& blessid, const std::string& replyuid);
    void addText(const std::string& text, double height);
    void clear();

    std::shared_ptr<AsyncImageView> avatar_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<AvatarButton> replyButton_;
    std::shared_ptr<platform::Label> replyCount_;
};

} // namespace tendril
