#pragma once

#include "browse/AvatarButton.h"
#include "detail/BlessingList.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace tendril {

// The table under the photo: sections are the blessings of the list, row 0 the blessing
// and rows 1… its open replies, each as tall as its measured `displayHeight`. The table
// does not scroll itself; the page sizes it to all of its rows inside its own scrolling.
//
// Tapping a blessing row opens or closes its replies (`onToggle`); the rows' buttons open
// their people (`onAuthor`) or start a reply (`onReply`). A row may be swiped away when
// `canDelete` says so; the confirmation reads "删除" and `onDelete` does the deletion.
// The list is the page's; neither it nor the page is owned.
class BlessTable : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    explicit BlessTable(const BlessingList& list) : list_(list) {}

    std::function<void(int section)> onToggle;
    std::function<void(const std::string& userid, const std::string& username)> onAuthor;
    std::function<void(AvatarButton& button)> onReply;
    std::function<bool(platform::IndexPath indexPath)> canDelete;
    std::function<void(platform::IndexPath indexPath)> onDelete;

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

private:
    const BlessingList& list_;
    std::unordered_map<std::string, double> nameWidths_;
};

} // namespace tendril
