/*
 * Shows a three-row "about" table: a card with the app's display name, build version and maker
 * line, then rows for the community address and the service phone, whose texts come from the main
 * bundle's localized strings. The controller is the table's data source and delegate. loadView
 * builds the table and the two value labels, and viewDidLoad wires and loads it. Selecting the
 * second row opens the address held in urlLabel_, and the third opens a telprompt address built
 * from telLabel_ through dialledServiceNumber.
 */
#include "account/screens/AboutViewController.h"

#include "account/Characters.h"
#include "account/ListRows.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ImageView.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double cardHeight = 140;
constexpr double rowHeight = 44;
const Color background = Color::rgb(244, 238, 235);

std::shared_ptr<Label> label(Rect frame, const std::string& text, double size, Color color) {
    auto made = std::make_shared<Label>(frame);
    made->setText(text);
    made->setFont(Font::systemFont(size));
    made->setTextColor(color);
    made->setBackgroundColor(Color::clear());
    return made;
}

} // namespace

// Works on the characters splitCharacters yields, not on bytes. Dropping index 4 turns "0571-8888"
// into "05718888", while a four-character "0571" comes back unchanged.
std::string dialledServiceNumber(const std::string& number) {
    auto characters = splitCharacters(number);
    if (characters.size() < 5) return number;
    std::string dialled;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (i != 4) dialled += characters[i];
    return dialled;
}

AboutViewController::AboutViewController() { setTitle("关于我们"); }

// The table was handed this controller as data source and delegate; both are cleared so the table
// cannot call back into a destroyed controller.
AboutViewController::~AboutViewController() {
    if (aboutTableView_) {
        aboutTableView_->setDataSource(nullptr);
        aboutTableView_->setDelegate(nullptr);
    }
}

void AboutViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(background);
    // The table fills the root and follows its size. Scrolling is off because the three rows (140
    // + 44 + 44 = 228 points) fit on the 416-point page.
    aboutTableView_ = std::make_shared<TableView>(root->bounds());
    aboutTableView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    aboutTableView_->setBackgroundColor(background);
    aboutTableView_->setHasSeparators(false);
    aboutTableView_->setScrollEnabled(false);
    root->addSubview(aboutTableView_);
    root->addSubview(std::make_shared<ImageView>(Rect{95, 360, 57, 30}, "about_me_1.png"));
    root->addSubview(std::make_shared<ImageView>(Rect{160, 355, 87, 34}, "about_me_2.png"));

    const Bundle& bundle = Bundle::main();
    // The value labels are made once here, not per cell, because openCommunity and callService
    // read the address and number back from their text. Both sit at x 110, to the right of the row
    // captions.
    urlLabel_ =
        label({110, 0, 190, rowHeight}, bundle.localizedString("COMMUNITY_URL"), 15, form::brandColor());
    telLabel_ =
        label({110, 0, 190, rowHeight}, bundle.localizedString("SERVICE_PHONE"), 15, form::brandColor());
    setView(root);
}

void AboutViewController::viewDidLoad() {
    setNaviTitle(*this, "关于我们");
    aboutTableView_->setDataSource(this);
    aboutTableView_->setDelegate(this);
    aboutTableView_->reloadData();
}

// One section of three rows: the card at row 0, the community row at 1 and the phone row at 2.
int AboutViewController::numberOfRows(TableView&, int) { return 3; }

std::shared_ptr<TableViewCell> AboutViewController::cellForRow(TableView&, IndexPath indexPath) {
    auto cell = std::make_shared<TableViewCell>();
    cell->setBackgroundColor(Color::clear());
    // Row 0 is the 140-point card; its cell takes no selection highlight, and didSelectRow ignores
    // it.
    if (indexPath.row == 0) {
        cell->setFrame({0, 0, 320, cardHeight});
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        const Bundle& bundle = Bundle::main();
        auto name = label({20, 28, 280, 40}, bundle.displayName(), 32, form::brandColor());
        name->setFont(Font::boldSystemFont(32));
        name->setTextAlignment(TextAlignment::Center);
        cell->addSubview(name);
        auto version = label({20, 72, 280, 20}, std::string("版本 ").append(bundle.bundleVersion()), 15,
                             Color::rgb(120, 104, 100));
        version->setTextAlignment(TextAlignment::Center);
        cell->addSubview(version);
        auto maker =
            label({20, 98, 280, 20},
                  std::string("记录宝宝成长的每一天 · ").append(bundle.localizedString("MAKER_NAME")), 13,
                  Color::rgb(150, 134, 130));
        maker->setTextAlignment(TextAlignment::Center);
        cell->addSubview(maker);
        return cell;
    }
    cell->setFrame({0, 0, 320, rowHeight});
    cell->setBackgroundView(
        std::make_shared<ImageView>(Rect{0, 0, 320, rowHeight}, listRowImage(indexPath.row - 1, 2)));
    bool community = indexPath.row == 1;
    cell->addSubview(
        label({20, 0, 90, rowHeight}, community ? "Qarto空间：" : "客服电话：", 15, Color::rgb(60, 50, 48)));
    // The controller's own label is added to the cell, so the text shown is the same text that
    // openCommunity and callService read.
    cell->addSubview(community ? urlLabel_ : telLabel_);
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

std::optional<double> AboutViewController::heightForRow(TableView&, IndexPath indexPath) {
    return indexPath.row == 0 ? cardHeight : rowHeight;
}
std::optional<double> AboutViewController::heightForHeader(TableView&, int) { return 0.0; }
std::optional<double> AboutViewController::heightForFooter(TableView&, int) { return 0.0; }

void AboutViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    // Deselects with animation at once, so the tapped row does not stay highlighted.
    table.deselectRow(indexPath, true);
    if (indexPath.row == 1) openCommunity();
    if (indexPath.row == 2) callService();
}

void AboutViewController::openCommunity() { SystemSheets::shared().openURL(urlLabel_->text()); }

void AboutViewController::callService() {
    SystemSheets::shared().openURL(
        std::string("telprompt://").append(dialledServiceNumber(telLabel_->text())));
}

} // namespace tendril
