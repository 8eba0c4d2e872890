#pragma once

#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// "上传设置": whether the album is public (the switch `encryptSwitch`) and the quality the
// next uploads are encoded at. Both change on the service first; the switch springs back
// and the checkmark stays when it refuses.
class setAlbumViewController : public platform::ViewController,
                               private platform::TableViewDataSource,
                               private platform::TableViewDelegate {
public:
    setAlbumViewController();
    ~setAlbumViewController() override;
    const char* className() const override { return "setAlbumViewController"; }

    platform::Switch& encryptSwitch() { return *encryptSwitch_; }
    platform::TableView& qualityTable() { return *qualityTable_; }
    const std::string& quality() const { return quality_; }

    // The switch's action and a row's selection.
    void albumSwitchChanged();
    void chooseQuality(std::size_t row);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void readSettings();
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, int section) override;
    std::optional<double> heightForFooter(platform::TableView& table, int section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::shared_ptr<platform::Switch> encryptSwitch_;
    std::shared_ptr<platform::TableView> qualityTable_;
    std::string quality_ = "0";
};

} // namespace tendril
