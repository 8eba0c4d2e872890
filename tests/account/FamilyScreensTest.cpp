/*
 * Screen tests of the family screens: the list of users sharing one account, adding an existing
 * account by signing in with it, registering a new one, and editing the own account. Each test
 * signs in as a demo owner or member and drives the screens through the screen tester. Results are
 * checked against the family list the service returns, compared sorted.
 */
#include "AccountScreenFixture.h"
#include "account/screens/AddNewUserViewController.h"
#include "account/screens/AddUserViewController.h"
#include "account/screens/EditUserViewController.h"
#include "account/screens/ManageUserViewController.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;
using testing::AccountScreenTest;

class FamilyScreensTest : public AccountScreenTest {
protected:
    std::shared_ptr<ManageUserViewController> openFamily() {
        family_ = std::make_shared<ManageUserViewController>();
        show(family_);
        return family_;
    }
    // The user names of the signed-in account's family, as the service has them.
    std::vector<std::string> serviceFamily() {
        std::vector<std::string> names;
        ServiceReply reply = call("URL_GETFAMILYUSER");
        for (const auto& user : reply.reply["familyusers"].items())
            names.push_back(user["username"].textOr(""));
        // Sorting makes the comparisons independent of the order the service returns.
        std::sort(names.begin(), names.end());
        return names;
    }
    ManageUserViewController* topFamily() {
        return dynamic_cast<ManageUserViewController*>(navigation_->topViewController());
    }
    void tapBarButton(const std::string& title) {
        ASSERT_TRUE(screen_.tap(*screen_.button(title)));
        screen_.advance(1);
    }

    std::shared_ptr<ManageUserViewController> family_;
};

TEST_F(FamilyScreensTest, TheOwnerRemovesAMemberAfterConfirmingButNeverTheOwner) {
    signIn("xiaomei_mama");
    openFamily();
    ASSERT_EQ(family_->arrUsers().size(), 2u);
    ASSERT_NE(family_->editButton(), nullptr);
    EXPECT_EQ(screen_.viewWithText("管理员") != nullptr, true);
    auto& table = family_->dataTable();
    // Section 1 lists the users with the owner at row 0. For the owner, every row can be edited
    // except the owner's own.
    EXPECT_FALSE(table.dataSource()->canEditRow(table, {1, 0})) << "the owner's row";
    EXPECT_TRUE(table.dataSource()->canEditRow(table, {1, 1}));

    tapBarButton("编辑");
    EXPECT_TRUE(table.isEditing());
    EXPECT_EQ(family_->editButton()->currentTitle(), "确定");
    // In editing mode only removable rows carry the removal mark.
    EXPECT_EQ(table.cellForRow({1, 0})->viewWithTag(ManageUserViewController::deleteMarkTag), nullptr)
        << "the owner's row has no removal mark";
    View* mark = table.cellForRow({1, 1})->viewWithTag(ManageUserViewController::deleteMarkTag);
    ASSERT_NE(mark, nullptr);
    auto markFrame = screen_.drawnFrame(*mark);
    ASSERT_TRUE(markFrame.has_value()) << "the removal mark is on screen";
    // The tap lands at the mark's drawn centre. settle then lets the row's delete confirmation
    // button appear before it is looked up.
    ASSERT_TRUE(screen_.tap(Point{markFrame->midX(), markFrame->midY()}));
    screen_.settle();
    auto* confirm = table.cellForRow({1, 1})->deleteConfirmationButton();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(screen_.tap(*confirm));
    screen_.advance(1);
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"删除该账号", "取消"}));
    // Cancelling the sheet removes nothing, and both accounts stay on the service.
    ASSERT_TRUE(screen_.answerAlert("取消"));
    screen_.advance(1);
    EXPECT_EQ(serviceFamily(), (std::vector<std::string>{"xiaomei_baba", "xiaomei_mama"}));

    // askToDelete opens the same confirmation sheet for a row index. Confirming for index 1
    // removes the member, and the list drops to one user.
    family_->askToDelete(1);
    screen_.advance(1);
    ASSERT_TRUE(screen_.answerAlert("删除该账号"));
    screen_.advance(1);
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(family_->arrUsers().size(), 1u);
    EXPECT_EQ(serviceFamily(), (std::vector<std::string>{"xiaomei_mama"}));

    // With the member gone the owner is at index 0, and asking for it shows no sheet.
    family_->askToDelete(0);
    screen_.advance(1);
    EXPECT_EQ(screen_.actionSheet(), nullptr) << "the owner's account is never offered for removal";
    tapBarButton("确定");
    EXPECT_FALSE(table.isEditing());
}

TEST_F(FamilyScreensTest, AMemberSeesNoEditButtonAndOpensOnlyTheOwnRow) {
    signIn("xiaomei_baba");
    openFamily();
    ASSERT_EQ(family_->arrUsers().size(), 2u);
    EXPECT_EQ(family_->editButton(), nullptr);
    EXPECT_EQ(screen_.button("编辑"), nullptr);
    auto& table = family_->dataTable();
    // For a member, even the other row is not editable.
    EXPECT_FALSE(table.dataSource()->canEditRow(table, {1, 1}));
    // The member's own row is 0 or 1, depending on the order the service returned.
    int own = family_->arrUsers()[0]["username"].textOr("") == "xiaomei_baba" ? 0 : 1;
    // Tapping someone else's row stays on the list and clears the selection. Only the own row
    // opens the account editor.
    ASSERT_TRUE(tapRow(table, 1, 1 - own));
    EXPECT_EQ(topName(), "ManageUserViewController");
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
    ASSERT_TRUE(tapRow(table, 1, own));
    EXPECT_EQ(topName(), "EditUserViewController");
}

TEST_F(FamilyScreensTest, AddingAnExistingAccountSignsInWithItThenLinksIt) {
    signIn("xiaomei_mama");
    openFamily();
    ASSERT_TRUE(screen_.tap(*screen_.button("添加账号")));
    screen_.advance(1);
    auto* add = dynamic_cast<AddUserViewController*>(navigation_->topViewController());
    ASSERT_NE(add, nullptr);
    // The add screen starts filled with the signed-in account's name and password.
    EXPECT_EQ(add->tfUserName().text(), "xiaomei_mama");
    EXPECT_EQ(add->tfPassword().text(), "tendril123");

    add->tfUserName().setText("  ");
    tapBarButton("登录");
    EXPECT_EQ(screen_.alertMessage(), "用户名不能为空，请输入");
    screen_.answerAlert("确定");

    // The name is trimmed before sign-in, since the same padded name later succeeds. Here the
    // wrong password fails, and nothing is linked.
    add->tfUserName().setText(" lele_baba\n");
    add->tfPassword().setText("wrong-password");
    tapBarButton("登录");
    EXPECT_FALSE(screen_.alertMessage().empty());
    screen_.answerAlert("确定");
    EXPECT_EQ(topName(), "AddUserViewController");
    EXPECT_EQ(serviceFamily(), (std::vector<std::string>{"xiaomei_baba", "xiaomei_mama"}));

    add->tfPassword().setText("tendril123");
    tapBarButton("登录");
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    // Success pushes a new family list, not the original one, now showing three users.
    auto* fresh = topFamily();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, family_.get());
    EXPECT_EQ(fresh->arrUsers().size(), 3u);
    EXPECT_EQ(serviceFamily(), (std::vector<std::string>{"lele_baba", "xiaomei_baba", "xiaomei_mama"}));
    // The sign-in with the other account left this one's login state alone.
    EXPECT_EQ(LoginState().username(), "xiaomei_mama");
    // The original session still answers service calls.
    EXPECT_TRUE(call("URL_BINDSTATUS").succeeded());

    // "返回" on the fresh list goes back to the bottom of the stack.
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    // "返回" pops the whole stack back to its root.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(FamilyScreensTest, AddingANewAccountRegistersAndLinksIt) {
    signIn("xiaomei_mama");
    openFamily();
    push(std::make_shared<AddUserViewController>());
    ASSERT_TRUE(screen_.tap(*screen_.button("没有账号？注册一个新账号")));
    screen_.advance(1);
    auto* form = dynamic_cast<AddNewUserViewController*>(navigation_->topViewController());
    ASSERT_NE(form, nullptr);
    form->tfUserName().setText("mei2");
    tapBarButton("确认");
    // The form applies the registration rules before sending anything.
    EXPECT_EQ(screen_.alertMessage(), "用户名太短（6－16个字符以内）");
    screen_.answerAlert("确定");

    form->tfUserName().setText("xiaomei_nainai");
    form->tfPassword().setText("secret99");
    form->tfConfirmPwd().setText("secret99");
    form->tfEmail().setText("nainai@example.com");
    tapBarButton("确认");
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    ASSERT_NE(topFamily(), nullptr);
    EXPECT_EQ(serviceFamily(), (std::vector<std::string>{"xiaomei_baba", "xiaomei_mama", "xiaomei_nainai"}));
    EXPECT_EQ(LoginState().username(), "xiaomei_mama") << "nothing of the new account is kept";
}

TEST_F(FamilyScreensTest, TheOwnAccountShowsItsBindingAndSavesAvatarAndEmail) {
    signIn("xiaomei_mama");
    // Binds a mobile number with the code read from the service's development endpoint, so the
    // edit screen shows it as bound with status 2.
    ASSERT_TRUE(call("URL_SENDVERIFYCODE", {{"mobile", "13812345678"}}).succeeded());
    ASSERT_TRUE(
        call("URL_VERIFYCODE", {{"mobile", "13812345678"}, {"code", devCode("13812345678")}}).succeeded());
    useOnePictureLibrary();
    show(std::make_shared<ManageUserViewController>());
    auto edit = std::make_shared<EditUserViewController>();
    push(edit);
    EXPECT_EQ(edit->lblUsername().text(), "xiaomei_mama");
    // The 11-digit number is shown grouped 3-4-4.
    EXPECT_EQ(edit->lblMobile().text(), "138-1234-5678");
    EXPECT_EQ(edit->lblStatus().text(), "已绑定");
    EXPECT_EQ(LoginState().status(), 2);
    EXPECT_EQ(edit->lblEmail().text(), "xiaomei@example.com");

    edit->lblEmail().setText("not-an-address");
    tapBarButton("保存");
    EXPECT_EQ(screen_.alertMessage(), "电子邮箱格式不正确");
    screen_.answerAlert("确定");
    // A refused email stays in the field, and nothing is saved.
    EXPECT_EQ(edit->lblEmail().text(), "not-an-address");

    std::string oldPhoto = LoginState().photo().value_or("");
    edit->lblEmail().setText("mama@example.com");
    // useAvatar sets the pending photo name that the save sends with the email.
    edit->useAvatar(somePicture());
    ASSERT_TRUE(edit->editPhotoname().has_value());
    tapBarButton("保存");
    EXPECT_EQ(screen_.alertMessage(), "恭喜，保存成功");
    screen_.answerAlert("确定");
    EXPECT_EQ(LoginState().email(), "mama@example.com");
    EXPECT_NE(LoginState().photo().value_or(""), oldPhoto);
    // Signing in again shows that the service kept the new email and the same photo the login
    // state holds.
    JsonValue relogin = signIn("xiaomei_mama");
    EXPECT_EQ(relogin["email"].text(), "mama@example.com");
    EXPECT_EQ(relogin["photo"].text(), LoginState().photo());

    // A bound number leads to the bound-number screen.
    edit->goBind();
    screen_.advance(1);
    EXPECT_EQ(topName(), "BindSuccessViewController");
}

} // namespace
} // namespace tendril
