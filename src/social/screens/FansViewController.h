#pragma once

#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "net/FormDataRequest.h"
#include "net/ServiceCall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/FollowEntries.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril {

// The accounts the user follows ("关注") and the user's fans ("粉丝"), switched in the
// navigation bar, with a follow or unfollow button per row, and two rows that look for
// friends in the phone's contacts and in the maker's web community.
//
// The lists load asynchronously (one request at a time, dropped when the screen goes); the
// follow-state query of the fan list and following or unfollowing run synchronously behind
// the busy indicator. The follow state lives in the list only and is rebuilt by every load.
class FansViewController : public platform::ViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::AlertViewDelegate,
                           public RefreshViewDelegate {
public:
    static constexpr int followList = 0;
    static constexpr int fanList = 1;
    // The lists are asked for in one page this size.
    static constexpr int hitperpage = 10000;

    explicit FansViewController(int showFlg = followList);
    ~FansViewController() override;
    const char* className() const override { return "FansViewController"; }

    const std::vector<FollowEntry>& listData() const { return listData_; }
    int showFlg() const { return showFlg_; }
    long long pageoffset() const { return pageoffset_; }
    long long total() const { return total_; }
    int selectRow() const { return selectRow_; }
    bool isLoading() const { return request_ != nullptr; }
    platform::TableView& table() { return *table_; }
    RefreshView& refreshView() { return *refreshView_; }
    LoadMoreView& moreView() { return *moreView_; }
    platform::Button& followTab() { return *followTab_; }
    platform::Button& fansTab() { return *fansTab_; }

    // The user's actions.
    void showList(int showFlg);
    void getList(int page);
    void attentionClick(platform::Button& button);
    void attenUser(const std::string& userid, int operate);

    // TableViewDataSource / TableViewDelegate.
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    // Scrolling, forwarded to the refresh and load-more controls.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void refreshViewDidCallBack() override;

    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void makeNavigationBar();
    void updateTabImages();
    void cancelRequest();
    void listArrived(int page, const ServiceReply& reply);
    void markFollowedFans(std::size_t first);
    void openContacts();
    std::shared_ptr<platform::TableViewCell> closingCell(platform::TableView& table, bool contactsRow);

    std::vector<FollowEntry> listData_;
    long long pageoffset_ = 0;
    long long total_ = 0;
    int showFlg_ = followList;
    int selectRow_ = -1;
    // The account of the row whose unfollow waits for the user's answer.
    std::string pendingUserid_;

    std::shared_ptr<FormDataRequest> request_;
    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<LoadMoreView> moreView_;
    std::shared_ptr<platform::Button> followTab_;
    std::shared_ptr<platform::Button> fansTab_;
    std::shared_ptr<platform::AlertView> unfollowAlert_;
};

} // namespace tendril
