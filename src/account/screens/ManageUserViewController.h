#pragma once

#include "net/JsonValue.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace tendril {

// "家庭账号管理": the accounts linked in the signed-in account's family, fetched each time
// the list is made. The family's owner may switch the list into editing mode ("编辑") and
// remove any account but the owner's, after confirming; the own row opens the own account.
// The foot of the list adds an existing or a new account.
class ManageUserViewController : public platform::ViewController,
                                 private platform::TableViewDataSource,
                                 private platform::TableViewDelegate,
                                 private platform::ActionSheetDelegate {
public:
    // The red mark on a row that may be removed, shown in editing mode.
    static constexpr int deleteMarkTag = 301;

    ManageUserViewController();
    ~ManageUserViewController() override;
    const char* className() const override { return "ManageUserViewController"; }

    platform::TableView& dataTable() { return *dataTable_; }
    const std::vector<JsonValue>& arrUsers() const { return arrUsers_; }
    // The "编辑" / "确定" button, present only for the family's owner.
    platform::Button* editButton() const { return editButton_.get(); }

    void toggleEditing();
    void addUser();
    void openOwnAccount();
    // Asks before removing the account of row `row`, then removes it on "删除该账号".
    void askToDelete(int row);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadFamily();
    void deleteUser(int row);
    bool isOwnRow(int row) const;
    bool canDelete(int row) const;

    int numberOfSections(platform::TableView& table) override;
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    bool canEditRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void commitEditingStyle(platform::TableView& table, platform::TableViewCellEditingStyle style,
                            platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, int section) override;
    std::optional<double> heightForFooter(platform::TableView& table, int section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::string titleForDeleteConfirmation(platform::TableView& table,
                                           platform::IndexPath indexPath) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;

    std::shared_ptr<platform::TableView> dataTable_;
    std::shared_ptr<platform::Button> editButton_;
    std::shared_ptr<platform::ActionSheet> deleteSheet_;
    std::optional<int> rowToDelete_;
    std::vector<JsonValue> arrUsers_;
};

} // namespace tendril
