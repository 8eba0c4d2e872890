#pragma once

#include "detail/screens/PhotoDetailViewController.h"
#include "model/PhotoInfo.h"

#include <optional>
#include <vector>

namespace tendril {

// The detail page of the signed-in family's own photos (opened from the home page and the
// message centre). Besides the shared design it edits the photo in view ("编辑", into the
// describe screen's edit mode), deletes it, and uploads a photo that is still only on the
// phone; such a photo shows a banner and cannot be liked or blessed.
//
// The list it pages through is the home wall (`URL_GETPHOTOLIST`), stored with
// updatePhotoInfo and read back for the baby of the user defaults; a message's photo comes
// from `URL_GETPHOTODETAIL`.
class MyPhotoDetailViewController : public PhotoDetailViewController {
public:
    explicit MyPhotoDetailViewController(const MyPhotoDetailRoute& route);
    const char* className() const override { return "MyPhotoDetailViewController"; }

    const std::optional<std::vector<PhotoInfo>>& listData() const { return listData_; }
    // "0" while the photo in view is only on the phone.
    const std::string& uploadflg() const { return uploadflg_; }

    void editClick();
    void uploadClick();
    // Removes the local copy of the photo in view (and, for a photo never uploaded, its two
    // album files) and says `message`, or "删除成功"; the alert closes the page.
    void showDeleteMsg(const std::string& message);

protected:
    bool isOwnPage() const override { return true; }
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
    void forgetPhoto(const std::string& photoid) override;
    bool acceptsBlessings() const override;
    bool offersDelete() const override { return true; }
    void viewDidLoad() override;

private:
    std::optional<PhotoInfo> recordInView() const;

    std::optional<std::vector<PhotoInfo>> listData_;
    std::string uploadflg_;
};

} // namespace tendril
