#pragma once

#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "messages/screens/BlessMessageCell.h"
#include "messages/screens/NoticeMessageCell.h"
#include "messages/screens/ReplyCover.h"
#include "model/BlessInfo.h"
#include "model/NoticeInfo.h"
#include "net/FormDataRequest.h"
#include "net/ServiceCall.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tendril {

// The fourth tab: the message centre. Two lists switched in the navigation bar: "祝福",
// blessings on the parent's photos and replies to the parent's own blessings, and "提醒",
// the notices (new fans, friends who started a diary, likes, a photo on the show feed).
// Both load ten a page, refresh by pulling down and load more at the bottom; every answer is
// written to the local store, from which the lists are drawn when the service cannot be
// reached. Touching a row marks that list read (the tab's badge goes with the blessings);
// a blessing can be answered in place, a new fan followed back, a photo or a person
// opened, and a swipe deletes a row once the service agrees. An empty list shows a guide
// picture that opens the photo picker.
//
// Page requests are asynchronous, one per list at a time, and dropped when the screen goes;
// the follow check, the read marks, replies, follows and deletions are synchronous behind
// the busy indicator. Main thread only.
class MessageViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public RefreshViewDelegate,
                              public LoadMoreViewDelegate,
                              public platform::ImagePickerControllerDelegate {
public:
    static constexpr int blessList = 0;
    static constexpr int noticeList = 1;
    static constexpr int blessTabTag = 103;
    static constexpr int noticeTabTag = 104;
    static constexpr int blessGuideTag = 997;
    static constexpr int noticeGuideTag = 998;
    static constexpr int pickerViewTag = 99;
    // The pause before a photo or a person opens, while the busy indicator shows.
    static constexpr double openDelay = 0.1;

    MessageViewController();
    ~MessageViewController() override;
    const char* className() const override { return "MessageViewController"; }

    int showFlag() const { return showFlag_; }
    const std::vector<BlessInfo>& blessListData() const { return blessListData_; }
    const std::vector<NoticeInfo>& noticeListData() const { return noticeListData_; }
    long long pageNumber(int list) const { return lists_.at(list).page; }
    long long total(int list) const { return lists_.at(list).total; }
    bool isLoading(int list) const { return lists_.at(list).request != nullptr; }
    platform::TableView& table(int list) { return *lists_.at(list).table; }
    RefreshView& refreshView(int list) { return *lists_.at(list).refresh; }
    LoadMoreView& moreView(int list) { return *lists_.at(list).more; }
    platform::Button& blessTab() { return *blessTab_; }
    platform::Button& noticeTab() { return *noticeTab_; }
    // The reply cover while a reply is being written, else null.
    ReplyCover* replyCover() const { return replyCover_.get(); }

    // The user's actions.
    void switchMessageBtnClick(platform::Button& button);
    void showList(int list);
    void doRefresh();
    void getMessageInfo(int page);
    void clearBlessNewTag();
    void clearNoticeNewTag();
    void replyClick(int row);
    void blessSendedButtonClick();
    void hideReply();
    void addFollow(platform::Button& button, const std::string& userid);
    void photoClick(const std::string& photouserid, const std::string& photoid);
    void userClick(const std::string& userid, const std::string& username);
    void closeGuideView();
    // Deletes row `row` of `list` once the service agrees; answers whether it went.
    bool deleteRow(int list, int row);

    // TableViewDataSource / TableViewDelegate.
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    bool canEditRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void commitEditingStyle(platform::TableView& table, platform::TableViewCellEditingStyle style,
                            platform::IndexPath indexPath) override;
    std::string titleForDeleteConfirmation(platform::TableView& table,
                                           platform::IndexPath indexPath) override;

    // Scrolling, forwarded to the shown list's header and footer.
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void refreshViewDidCallBack() override;
    void moreViewDidCallBack() override;

    // ImagePickerControllerDelegate (the guide's picker).
    void imagePickerControllerDidFinishPicking(platform::ImagePickerController& picker,
                                               const platform::PickedPicture& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;
    void imagePickerControllerDidFailToOpen(platform::ImagePickerController& picker,
                                            const platform::Error& error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    struct MessageList {
        std::shared_ptr<platform::TableView> table;
        std::shared_ptr<RefreshView> refresh;
        std::shared_ptr<LoadMoreView> more;
        std::shared_ptr<FormDataRequest> request;
        long long page = 0;
        long long total = 0;
        // Whether a page has been drawn, so the guide does not show while the first loads.
        bool drawn = false;
    };

    void makeNavigationBar();
    void updateTabImages();
    void makeList(int list);
    int listOf(const platform::ScrollView& scrollView) const;
    int rowCount(int list) const;
    void loadPage(int list, int page);
    void loadFromStore(int list, int page);
    void pageArrived(int list, int page, const ServiceReply& reply);
    void blessingsArrived(int page, const JsonValue& answer);
    void noticesArrived(int page, const JsonValue& answer);
    void checkFollowed(std::size_t first);
    void redraw(int list);
    void updateGuides();
    void showGuide(int tag, const char* picture);
    void removeGuide(int tag);
    void cancelRequest(int list);
    void openAfterPause(std::function<void(MessageViewController&)> open);
    void openPhoto(const std::string& photouserid, const std::string& photoid);
    void openUser(const std::string& userid, const std::string& username);
    void wireBlessCell(BlessMessageCell& cell);
    void wireNoticeCell(NoticeMessageCell& cell);

    int showFlag_ = blessList;
    bool started_ = false;
    std::vector<BlessInfo> blessListData_;
    std::vector<NoticeInfo> noticeListData_;
    std::array<MessageList, 2> lists_;
    std::shared_ptr<platform::Button> blessTab_;
    std::shared_ptr<platform::Button> noticeTab_;
    std::shared_ptr<ReplyCover> replyCover_;
    platform::PhotoLibrary library_{platform::PhotoLibrary::defaultFolder()};
};

} // namespace tendril
