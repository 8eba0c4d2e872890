#pragma once

#include "net/ServiceCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/CommunityFriends.h"

#include <memory>
#include <vector>

namespace tendril {

// The user's friends in the maker's web community ("Qarto好友"): tick some and "邀请" sends
// them a private message. The list is fetched once, when the screen opens; both calls run
// synchronously behind the busy indicator.
class FriendsViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
public:
    static constexpr double rowHeight = 44;

    FriendsViewController();
    ~FriendsViewController() override;
    const char* className() const override { return "FriendsViewController"; }

    const std::vector<CommunityFriend>& friends() const { return friends_; }
    platform::TableView& table() { return *table_; }
    platform::Button& inviteButton() { return *inviteButton_; }

    // The user's actions.
    void toggleFriend(int row);
    void invite();

    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadFriends();
    // The failure alert of a load, which takes the user back when dismissed.
    void showLoadFailure(const ServiceReply& reply);

    std::vector<CommunityFriend> friends_;
    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<platform::Button> inviteButton_;
};

} // namespace tendril
