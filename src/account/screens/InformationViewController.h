#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace tendril {

// The fifth tab: the menu of the account functions in four groups (invitations, the baby
// profile and family accounts; upload settings; feedback, rating and about; logging out).
// Logging out asks first, then forgets the account on this device and returns to a
// sign-in that waits for the user.
class InformationViewController : public platform::ViewController,
                                  private platform::TableViewDataSource,
                                  private platform::TableViewDelegate,
                                  private platform::AlertViewDelegate {
public:
    InformationViewController();
    ~InformationViewController() override;
    const char* className() const override { return "InformationViewController"; }

    platform::TableView& table() { return *table_; }

    // The rows' actions.
    void openRow(int section, int row);
    void askToLogOut();
    void logOut();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfSections(platform::TableView& table) override;
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, int section) override;
    std::optional<double> heightForFooter(platform::TableView& table, int section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView& table, int section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;

    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<platform::AlertView> logOutAlert_;
};

} // namespace tendril
