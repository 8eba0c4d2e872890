#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// "关于我们": the product card with the version of this build, the community site (opened
// in the browser) and the service phone (called after confirmation).
class AboutViewController : public platform::ViewController,
                            private platform::TableViewDataSource,
                            private platform::TableViewDelegate {
public:
    AboutViewController();
    ~AboutViewController() override;
    const char* className() const override { return "AboutViewController"; }

    platform::TableView& aboutTableView() { return *aboutTableView_; }
    platform::Label& urlLabel() { return *urlLabel_; }
    platform::Label& telLabel() { return *telLabel_; }

    void openCommunity();
    void callService();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, int section) override;
    std::optional<double> heightForFooter(platform::TableView& table, int section) override;
    void didSelectRow(platform::TableView& table, platform::IndexPath indexPath) override;

    std::shared_ptr<platform::TableView> aboutTableView_;
    std::shared_ptr<platform::Label> urlLabel_;
    std::shared_ptr<platform::Label> telLabel_;
};

// The number as dialled: the fifth character (the dash after a four-digit area code) left
// out; a shorter number unchanged.
std::string dialledServiceNumber(const std::string& number);

} // namespace tendril
