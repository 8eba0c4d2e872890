#pragma once

#include "detail/screens/PhotoDetailViewController.h"
#include "model/AttenPhotoInfo.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <vector>

namespace tendril {

// The detail page of another family's photos (opened from the followed and show feeds,
// the message centre and another user's page). Besides the shared design it shows the
// baby's name as its title, the age badge on each photo, and a follow button for the
// owner of the photo in view ("关注", or "已关注" and disabled).
//
// The list it pages through depends on the opener: the followed feed (`URL_GETATTENPHOTOS`,
// stored under flag "0"), the show feed (`URL_GETSHOWPHOTOS`, flag "1"), or the photos of
// one user (`URL_GETPHOTOLIST` with "phototype" 1, not stored: the answer is the page).
class AttentionPhotoDetailViewController : public PhotoDetailViewController {
public:
    explicit AttentionPhotoDetailViewController(const AttentionPhotoDetailRoute& route);
    const char* className() const override { return "AttentionPhotoDetailViewController"; }

    const std::optional<std::vector<AttenPhotoInfo>>& listData() const { return listData_; }
    // The flag the page's records are stored under ("0", "1", "2" or "3").
    std::string dataFlg() const;

    // goHome: follows the owner of the photo in view.
    void goHome();
    // isAttentionUser: whether the signed-in user follows `ownerUserid`.
    bool isAttentionUser(const std::string& ownerUserid);
    platform::Button* followButton() const { return followButton_.get(); }

protected:
    bool isOwnPage() const override { return false; }
    DetailPhoto photoOf(const MyUIButton& page) const override;
    ServiceCall listCall() const override;
    void storeListReply(const JsonValue& reply) override;
    void readListPage() override;
    bool hasListData() const override { return listData_.has_value(); }
    std::size_t listDataCount() const override { return listData_ ? listData_->size() : 0; }
    void dropListData() override { listData_.reset(); }
    void buildPages() override;
    void storeDetailReply(const JsonValue& photodetail) override;
    void readMessagePhoto() override;
    void saveCount(MyUIButton& page, Count count, const std::string& value) override;
    void setUpRightButton() override;
    void deleteConfirmed() override;
    void forgetPhoto(const std::string&) override {}
    bool offersDelete() const override;

private:
    void setFollowed(bool followed);

    std::optional<std::vector<AttenPhotoInfo>> listData_;
    std::shared_ptr<platform::Button> followButton_;
    std::string followOwner_;
};

} // namespace tendril
