/*
 * Tests the invitation flow: the invite menu's contacts, friends and SMS controls, and the
 * contacts screen that lists phonebook entries matched against accounts. The five number constants
 * are distinct numbers for her, two other families, a stranger and an already invited contact.
 * bindTheFamilies() binds three accounts through the service and sets the local LoginState to her
 * number with status 2. openContacts() shows a new ContactsViewController each time, which loads
 * from the service again. messages() reads the SMS composer requests recorded by SystemSheets. The
 * tests cover routing by binding status, the SMS availability cases, each contact state, the vCard
 * import road and failures.
 */
#include "SocialScreenFixture.h"
#include "account/screens/BindSuccessViewController.h"
#include "platform/foundation/Files.h"
#include "shared/routes/AccountRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "social/InvitationSms.h"
#include "social/screens/ContactCell.h"
#include "social/screens/ContactsViewController.h"
#include "social/screens/SocialScreens.h"
#include "social/screens/inviteViewController.h"

namespace tendril {
namespace {

using namespace platform;
using testing::SocialScreenTest;

constexpr const char* myNumber = "13900000001";
constexpr const char* leleNumber = "13900000002";
constexpr const char* tiantianNumber = "13900000003";
constexpr const char* strangerNumber = "13900000004";
constexpr const char* invitedNumber = "13900000005";

class InvitationScreensTest : public SocialScreenTest {
protected:
    // Records accumulate on the shared recorder, so counts grow with each composer opening within
    // a test.
    std::vector<SheetRecord> messages() { return SystemSheets::shared().records(); }

    // Her own number bound, lele's and tiantian's too; she follows lele and not tiantian.
    void bindTheFamilies() {
        bindMobile(me_, myNumber);
        bindMobile(session("lele_baba"), leleNumber);
        bindMobile(session("tiantian_mama"), tiantianNumber);
        LoginState login;
        login.setMobile(myNumber);
        // Status 2 matches the status the invite screen reports once the number is verified.
        login.setStatus(2);
    }

    std::shared_ptr<ContactsViewController> openContacts() {
        auto contacts = std::make_shared<ContactsViewController>();
        show(contacts);
        return contacts;
    }
    ContactCell* contactCell(ContactsViewController& contacts, int row) {
        return dynamic_cast<ContactCell*>(cellAt(contacts.DataTable(), row));
    }
};

// The contacts control routes by the bound number's state: unbound goes to binding with status "0"
// and no number, a code sent but not verified goes to binding with status "1" and the number, and
// a verified number goes to contacts.
TEST_F(InvitationScreensTest, TheContactsControlOpensTheBindingUntilTheNumberIsBound) {
    signIn("doudou_mama");
    std::vector<BindMobileRoute> bindings;
    app_.screens().add<BindMobileRoute>([&](const BindMobileRoute& route) {
        bindings.push_back(route);
        return std::make_shared<testing::MarkerScreen>("BindMobile");
    });
    app_.markRoute<ContactsRoute>("Contacts");
    app_.markRoute<FriendsRoute>("Friends");
    auto invite = std::make_shared<inviteViewController>();
    show(invite);
    EXPECT_EQ(invite->title(), "邀请亲友");

    ASSERT_TRUE(screen_.tap(invite->contactsButton()));
    screen_.advance(1);
    EXPECT_EQ(topName(), "BindMobile");
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].status, "0");
    EXPECT_EQ(bindings[0].telNumber, "");
    navigation_->popViewController(false);
    screen_.advance(0.5);

    // A number sent a code but not verified: the binding again, with the number.
    ASSERT_TRUE(call("URL_SENDVERIFYCODE", {{"mobile", myNumber}}).succeeded());
    ASSERT_TRUE(screen_.tap(invite->contactsButton()));
    screen_.advance(1);
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].status, "1");
    EXPECT_EQ(bindings[1].telNumber, myNumber);
    navigation_->popViewController(false);
    screen_.advance(0.5);

    // devCode supplies the code the service issued for the number, which completes the
    // verification.
    ASSERT_TRUE(call("URL_VERIFYCODE", {{"mobile", myNumber}, {"code", devCode(myNumber)}}).succeeded());
    ASSERT_TRUE(screen_.tap(invite->contactsButton()));
    screen_.advance(1);
    EXPECT_EQ(topName(), "Contacts");
    EXPECT_EQ(invite->status(), "2");
    navigation_->popViewController(false);
    screen_.advance(0.5);

    ASSERT_TRUE(screen_.tap(invite->friendsButton()));
    screen_.advance(1);
    EXPECT_EQ(topName(), "Friends");
}

TEST_F(InvitationScreensTest, TheSmsControlComposesTheInvitationWhereTheDeviceCan) {
    signIn("xiaomei_mama");
    auto invite = std::make_shared<inviteViewController>();
    show(invite);
    ASSERT_TRUE(screen_.tap(invite->smsButton()));
    screen_.advance(0.5);
    auto sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].request.recipients.empty());
    // The composer opens with no recipients and the invitation text as its body, and that text
    // contains the download URL followed by a space.
    EXPECT_EQ(sent[0].request.body, invitationText());
    EXPECT_NE(sent[0].request.body.find(Bundle::main().localizedString("DOWNLOAD_URL") + " "),
              std::string::npos);

    // With the first ability off, the tap does nothing: no alert and no new composer record.
    invite->setMessagingAbility({false, true}); // a tablet
    ASSERT_TRUE(screen_.tap(invite->smsButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(messages().size(), 1u);

    // With only the second ability off, a one-button unsupported alert appears instead, and still
    // nothing is composed.
    invite->setMessagingAbility({true, false});
    ASSERT_TRUE(screen_.tap(invite->smsButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "您的设备不支持短信发送功能");
    EXPECT_EQ(screen_.alertButtons(), std::vector<std::string>{"确定"});
    screen_.answerAlert("确定");
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(InvitationScreensTest, ContactsShowTheirStateAndAnInvitationIsRecordedThenTexted) {
    signIn("xiaomei_mama");
    bindTheFamilies();
    // The invitation is recorded in advance so that this number's row shows the invited state with
    // a disabled button.
    ASSERT_TRUE(call("URL_INVITEUSER", {{"mobile", invitedNumber}}).succeeded());
    // The phonebook mixes a followed bound account, a bound account written with dashes, a
    // stranger, the invited number and a number in international format.
    const std::string phonebook =
        std::string(R"([{"name":"乐乐爸","mobile":")") + leleNumber +
        R"("},{"name":"甜甜妈","mobile":"139-0000-0003"},{"name":"陌生人","mobile":")" + strangerNumber +
        R"("},{"name":"老同学","mobile":")" + invitedNumber +
        R"("},{"name":"国外","mobile":"+86 139 0000 0009"}])";
    ASSERT_TRUE(call("URL_UPLOADPHONEBOOK", {{"phonebook", phonebook}}).succeeded());

    auto contacts = openContacts();
    EXPECT_EQ(contacts->title(), "通讯录");
    ASSERT_EQ(contacts->arrPhoneBooks().size(), 5u);
    struct Row {
        const char* name;
        const char* number;
        const char* username;
        const char* action;
        bool acts;
        const char* background;
    };
    // Bare 11-digit numbers are shown in dashed 3-4-4 groups, while the +86 number stays as
    // written. Only rows with no account and no invitation have an enabled action. Backgrounds
    // mark the first, middle and last rows.
    const Row rows[] = {
        {"乐乐爸", "139-0000-0002", "lele_baba", "已关注", false, "list_first.png"},
        {"甜甜妈", "139-0000-0003", "tiantian_mama", "＋关注", false, "list_normal.png"},
        {"陌生人", "139-0000-0004", "", "邀请", true, "list_normal.png"},
        {"老同学", "139-0000-0005", "", "已邀请", false, "list_normal.png"},
        {"国外", "+86 139 0000 0009", "", "邀请", true, "list_last.png"},
    };
    for (int i = 0; i < 5; ++i) {
        auto* cell = contactCell(*contacts, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel().text(), rows[i].name);
        EXPECT_EQ(cell->numberLabel().text(), rows[i].number);
        EXPECT_EQ(cell->usernameLabel().text(), rows[i].username);
        EXPECT_EQ(cell->actionButton().currentTitle(), rows[i].action);
        EXPECT_EQ(cell->actionButton().isEnabled(), rows[i].acts);
        EXPECT_EQ(cell->background().imageName(), rows[i].background);
    }
    auto* lele = contactCell(*contacts, 0);
    EXPECT_EQ(lele->babynameLabel().text(), "乐乐");
    EXPECT_EQ(lele->genderIcon().imageName(), "male.png");
    EXPECT_FALSE(lele->genderIcon().isHidden());
    // Rows with no matching account hide the gender icon.
    EXPECT_TRUE(contactCell(*contacts, 2)->genderIcon().isHidden());

    // Inviting the stranger: the service records it, then the composer opens for the number.
    auto* stranger = contactCell(*contacts, 2);
    // The action button carries the raw number and status "0"; the tap sends these to the service
    // before texting.
    EXPECT_EQ(stranger->actionButton().mobile(), strangerNumber);
    EXPECT_EQ(stranger->actionButton().status(), "0");
    ASSERT_TRUE(screen_.tap(stranger->actionButton()));
    screen_.advance(0.5);
    auto sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request.recipients, std::vector<std::string>{strangerNumber});
    EXPECT_EQ(sent[0].request.body, invitationText());
    // The tapped cell's title does not change after inviting; only a new load shows the invited
    // state.
    EXPECT_EQ(contactCell(*contacts, 2)->actionButton().currentTitle(), "邀请")
        << "until the list loads again";

    auto again = openContacts();
    EXPECT_EQ(contactCell(*again, 2)->actionButton().currentTitle(), "已邀请");
}

// The whole road of the phone's contacts: the vCard file read, uploaded in one call from the
// bound-number screen and matched by the service, shown in its four states on the real
// contacts screen. A contact without a number is left out; a broken card does not stop the
// cards after it; thousands of contacts go in the same one call.
TEST_F(InvitationScreensTest, TheAddressBookIsMatchedInItsFourStates) {
    signIn("xiaomei_mama"); // bound to 13700000001; follows lele, not tiantian; invited 13700000005
    LoginState login;
    login.setMobile("13700000001");
    login.setStatus(2);
    registerSocialScreens(app_.screens());
    // The cards include one naming by N only, one with no TEL, and one missing END:VCARD, which is
    // directly followed by the next card's BEGIN.
    std::string vcards = "BEGIN:VCARD\nVERSION:3.0\nN:爸爸;乐乐;;;\nTEL;TYPE=CELL:137-0000-0003\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:甜甜妈妈\nTEL:+86 137 0000 0004\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:没有号码的人\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:断掉的卡片\nTEL:13911112222\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:王阿姨\nTEL:13700000005\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:陌生人\nTEL:139 1234 5678\nEND:VCARD\n";
    // Each generated card has an 11-digit number, 136 followed by 10000000 + i; for example, i = 0
    // gives 13610000000, shown as 136-1000-0000.
    constexpr int crowd = 3000;
    for (int i = 0; i < crowd; ++i)
        vcards += "BEGIN:VCARD\nVERSION:3.0\nFN:同事" + std::to_string(i) + "\nTEL:136" +
                  std::to_string(10000000 + i) + "\nEND:VCARD\n";
    ASSERT_TRUE(files::writeAtomically(app_.home() / "Contacts.vcf", vcards));

    // The bound-number screen's match button and the alert's "找亲友" answer lead to the contacts
    // screen; no alert should be left over.
    show(std::make_shared<BindSuccessViewController>("13700000001"));
    ASSERT_TRUE(screen_.tap(*screen_.button("匹配手机通讯录亲友")));
    screen_.advance(0.5);
    ASSERT_TRUE(screen_.answerAlert("找亲友"));
    screen_.advance(1);
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    auto* contacts = dynamic_cast<ContactsViewController*>(navigation_->topViewController());
    ASSERT_NE(contacts, nullptr) << topName();
    // Of the six named cards, the one with no number and the broken one are dropped, leaving four,
    // plus all of the generated cards.
    ASSERT_EQ(contacts->arrPhoneBooks().size(), 4u + crowd);

    struct Row {
        const char* name;
        const char* number;
        const char* username;
        const char* action;
        bool acts;
    };
    // N:爸爸;乐乐 is vCard family;given and shows as given then family, separated by a space. Numbers
    // written with separators keep them, and the bare 13700000005 is shown dashed.
    const Row rows[] = {
        {"乐乐 爸爸", "137-0000-0003", "lele_baba", "已关注", false},
        {"甜甜妈妈", "+86 137 0000 0004", "tiantian_mama", "＋关注", false},
        {"王阿姨", "137-0000-0005", "", "已邀请", false},
        {"陌生人", "139 1234 5678", "", "邀请", true},
        {"同事0", "136-1000-0000", "", "邀请", true},
    };
    for (int i = 0; i < 5; ++i) {
        auto* cell = contactCell(*contacts, i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->nameLabel().text(), rows[i].name) << i;
        EXPECT_EQ(cell->numberLabel().text(), rows[i].number) << i;
        EXPECT_EQ(cell->usernameLabel().text(), rows[i].username) << i;
        EXPECT_EQ(cell->actionButton().currentTitle(), rows[i].action) << i;
        EXPECT_EQ(cell->actionButton().isEnabled(), rows[i].acts) << i;
    }
    // The last row is the last generated card, so file order is kept through the whole upload.
    EXPECT_EQ(contacts->arrPhoneBooks().back().name, "同事" + std::to_string(crowd - 1));

    // Inviting the stranger records the invitation, then texts the number as uploaded.
    ASSERT_TRUE(screen_.tap(contactCell(*contacts, 3)->actionButton()));
    screen_.advance(0.5);
    auto sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    // The text goes to the number exactly as uploaded, spaces included, not to a normalized form.
    EXPECT_EQ(sent[0].request.recipients, std::vector<std::string>{"139 1234 5678"});
    EXPECT_EQ(sent[0].request.body, invitationText());
    auto again = openContacts();
    EXPECT_EQ(contactCell(*again, 3)->actionButton().currentTitle(), "已邀请");
}

TEST_F(InvitationScreensTest, AFailedInvitationSendsNoTextAndOfflineTheListStaysEmpty) {
    signIn("xiaomei_mama");
    bindTheFamilies();
    // A two-digit number makes the service reject the invitation with a format error, so no
    // composer opens; as the only row, it uses the single-row background.
    ASSERT_TRUE(
        call("URL_UPLOADPHONEBOOK", {{"phonebook", R"([{"name":"短号","mobile":"12"}])"}}).succeeded());
    auto contacts = openContacts();
    ASSERT_EQ(contacts->arrPhoneBooks().size(), 1u);
    auto* only = contactCell(*contacts, 0);
    EXPECT_EQ(only->background().imageName(), "list_one.png");
    ASSERT_TRUE(screen_.tap(only->actionButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "手机号格式不正确");
    screen_.answerAlert("确定");
    EXPECT_TRUE(messages().empty());

    // An account without a bound number is told so by the service.
    LoginState().setStatus(0);
    ASSERT_TRUE(call("URL_DELETEBINDMOBILE").succeeded());
    openContacts();
    EXPECT_EQ(screen_.alertMessage(), "请先绑定手机号码");
    screen_.answerAlert("确定");

    // With TENDRIL_OFFLINE set, the contacts screen stays empty and shows no alert; the variable
    // is unset at the end so it does not reach later tests.
    setenv("TENDRIL_OFFLINE", "1", 1);
    auto offline = openContacts();
    EXPECT_TRUE(offline->arrPhoneBooks().empty());
    EXPECT_EQ(screen_.alert(), nullptr);
    unsetenv("TENDRIL_OFFLINE");
}

} // namespace
} // namespace tendril
