/*
 * Screen tests of the baby profile editor against the local service. The fixture shows the
 * settings menu, pushes the editor and waits for the signed-in baby's profile to load. Each test
 * then edits controls, saves or leaves, and reads the profile back from the service to see what
 * was really stored. Alerts are answered explicitly, and a test can stop the service first to
 * cover a failed load.
 */
#include "AccountScreenFixture.h"
#include "account/BabyProfileRules.h"
#include "account/screens/InformationViewController.h"
#include "account/screens/editViewController.h"
#include "calendar/DateText.h"
#include "platform/device/ImagePickerController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ActionSheet.h"

namespace tendril {
namespace {

using namespace platform;
using testing::AccountScreenTest;

class BabyEditorScreenTest : public AccountScreenTest {
protected:
    // The editor over the settings menu, once its profile has come in.
    void openEditor() {
        show(std::make_shared<InformationViewController>());
        editor_ = std::make_shared<editViewController>();
        push(editor_);
        // The wait ends on either the babyid arriving or an alert appearing. The failed-load test
        // depends on the alert branch to finish without waiting out the timeout.
        ASSERT_TRUE(waitFor([&] { return !editor_->babyid().empty() || screen_.alert(); }));
    }
    JsonValue serviceBaby() {
        // Reads the baby straight from the service, so checks see what was saved rather than what
        // the form holds.
        return call("URL_GETBABYINFO", {{"babyid", LoginState().babyid().value_or("")}}).reply["babyinfo"];
    }
    void tapSave() {
        ASSERT_TRUE(screen_.tap(*screen_.button("保存")));
        screen_.advance(1);
    }
    // Searches only inside `panel`, so a picker panel's own "确定" is found rather than another
    // button with the same title.
    Button* panelButton(View& panel, const std::string& title) { return screen_.button(title, &panel); }

    std::shared_ptr<editViewController> editor_;
};

TEST_F(BabyEditorScreenTest, ShowsTheProfileAndSavesEveryField) {
    signIn("xiaomei_mama");
    useOnePictureLibrary();
    JsonValue before = serviceBaby();
    openEditor();
    // The loaded form shows measurements as shownMeasurement formats them and the birthday as
    // birthdayTitle does. Female is selected, the area reads province then city, and nothing
    // counts as changed yet.
    EXPECT_EQ(editor_->textNickname().text(), "小美");
    EXPECT_EQ(editor_->textBirthweight().text(), shownMeasurement(before["birthweight"].textOr(""), "kg"));
    EXPECT_EQ(editor_->textBirthheight().text(), shownMeasurement(before["birthheight"].textOr(""), "cm"));
    EXPECT_EQ(editor_->birthday().currentTitle(), birthdayTitle(before["birthday"].textOr("")));
    EXPECT_EQ(editor_->btnFemale().currentImageName(), "female_selected.png");
    EXPECT_EQ(editor_->btnMale().currentImageName(), "male.png");
    EXPECT_EQ(editor_->area().text(), "北京北京");
    EXPECT_FALSE(editor_->hasChanges());

    editor_->textNickname().setText("小美美");
    // The weight loses its unit while edited and is written with two decimals after.
    ASSERT_TRUE(screen_.tap(editor_->textBirthweight()));
    EXPECT_EQ(editor_->textBirthweight().text(), twoDecimals(before["birthweight"].textOr("")));
    while (!editor_->textBirthweight().text().empty()) editor_->textBirthweight().deleteBackward();
    ASSERT_TRUE(screen_.type("3.5"));
    editor_->textBirthweight().resignFirstResponder();
    screen_.advance(0.5);
    // Ending editing puts back two decimals and the unit.
    EXPECT_EQ(editor_->textBirthweight().text(), "3.50 kg");
    // setText skips that editing reformat, so the height is saved as "52.5" while the weight
    // becomes "3.50".
    editor_->textBirthheight().setText("52.5");

    ASSERT_TRUE(screen_.tap(editor_->btnMale()));
    EXPECT_EQ(editor_->strGender(), "male");
    EXPECT_EQ(editor_->btnMale().currentImageName(), "male_selected.png");

    ASSERT_TRUE(screen_.tap(editor_->birthday()));
    ASSERT_FALSE(editor_->dateView().isHidden());
    // The picker holds the date, but the button title changes only on "确定".
    editor_->dateView().datePicker().pick(*common::stringToDate("2024-09-01", "yyyy-MM-dd"));
    ASSERT_TRUE(screen_.tap(*panelButton(editor_->dateView(), "确定")));
    EXPECT_TRUE(editor_->dateView().isHidden());
    EXPECT_EQ(editor_->birthday().currentTitle(), "2024年09月01日");

    ASSERT_TRUE(screen_.tap(editor_->areaButton()));
    ASSERT_FALSE(editor_->pickerView().isHidden());
    auto& picker = editor_->pickerView().pickerviewState();
    const auto& states = editor_->pickerView().stateZips();
    // Picking a province resets the city column to row 0. The city is then found by containment
    // within the newly selected province.
    picker.pick(static_cast<int>(*states.stateContaining("广东")), 0);
    EXPECT_EQ(picker.selectedRow(1), 0) << "a new province starts at its first city";
    picker.pick(static_cast<int>(states.zipContaining(editor_->pickerView().selectedState(), "深圳")), 1);
    ASSERT_TRUE(screen_.tap(*panelButton(editor_->pickerView(), "确定")));
    EXPECT_EQ(editor_->area().text(), "广东深圳");

    // The photo: the "更换头像" sheet, the library, the square crop.
    ASSERT_TRUE(screen_.tap(editor_->btnPhoto()));
    EXPECT_EQ(screen_.alertTitle(), "更换头像");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"拍照", "相册", "取消"}));
    ASSERT_TRUE(screen_.answerAlert("相册"));
    screen_.advance(1);
    // "相册" presents a modal image picker with editing on. Choosing the first picture and its crop
    // dismisses the picker and sets a pending photo name starting with "IMG_", which counts as a
    // change.
    auto* library = dynamic_cast<ImagePickerController*>(editor_->modalViewController());
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->allowsEditing());
    library->choose(0);
    library->useCrop();
    screen_.advance(1);
    EXPECT_EQ(editor_->modalViewController(), nullptr);
    ASSERT_TRUE(editor_->editPhotoname().has_value());
    EXPECT_TRUE(editor_->editPhotoname()->starts_with("IMG_"));
    EXPECT_TRUE(editor_->hasChanges());

    tapSave();
    EXPECT_EQ(screen_.alertMessage(), "恭喜，保存成功");
    screen_.answerAlert("确定");
    // The service stores the area split into province and city and the birthday as yyyy-MM-dd. It
    // keeps the weight with two decimals and the height as entered, and the uploaded photo changes
    // the photo URL.
    JsonValue after = serviceBaby();
    EXPECT_EQ(after["nickname"].text(), "小美美");
    EXPECT_EQ(after["gender"].text(), "male");
    EXPECT_EQ(after["birthday"].text(), "2024-09-01");
    EXPECT_EQ(after["birthweight"].text(), "3.50");
    EXPECT_EQ(after["birthheight"].text(), "52.5");
    EXPECT_EQ(after["province"].text(), "广东");
    EXPECT_EQ(after["city"].text(), "深圳");
    EXPECT_NE(after["photourl"].text(), before["photourl"].text());
    // A successful save also leaves the app's isMyRefresh flag at "YES".
    EXPECT_EQ(app_.isMyRefresh(), "YES");

    // Saved: leaving goes straight back.
    EXPECT_FALSE(editor_->hasChanges());
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    // With nothing unsaved, "返回" pops the editor without any sheet.
    EXPECT_EQ(screen_.actionSheet(), nullptr);
    EXPECT_EQ(topName(), "InformationViewController");
}

TEST_F(BabyEditorScreenTest, ChecksRefuseInOrderKeepingTheInputAndSendingNothing) {
    signIn("xiaomei_mama");
    openEditor();
    struct Case {
        std::string nickname, weight, height, alert;
    };
    // Each case breaks one rule while every field before it is valid. The fields are set as the
    // form shows them, with units, and " cm" counts as an empty height once its unit is removed.
    const Case cases[] = {
        {"a", "3.20 kg", "50.00 cm", "宝宝昵称太短"},
        {"宝宝宝宝宝宝宝宝宝", "3.20 kg", "50.00 cm", "宝宝昵称最多8个汉字"},
        {"小美", "", "50.00 cm", "出身体重还没填哦"},
        {"小美", "3.5kg", "50.00 cm", "体重请输入数字"},
        {"小美", "3.20 kg", " cm", "出身身高还没填哦"},
        {"小美", "3.20 kg", "高", "身高请输入数字"},
    };
    for (const auto& [nickname, weight, height, alert] : cases) {
        editor_->textNickname().setText(nickname);
        editor_->textBirthweight().setText(weight);
        editor_->textBirthheight().setText(height);
        tapSave();
        EXPECT_EQ(screen_.alertMessage(), alert) << nickname << " / " << weight << " / " << height;
        screen_.answerAlert("确定");
        // A refused save leaves the fields exactly as typed.
        EXPECT_EQ(editor_->textNickname().text(), nickname);
        EXPECT_EQ(editor_->textBirthweight().text(), weight);
    }
    // None of the refused saves reached the service.
    EXPECT_EQ(serviceBaby()["nickname"].text(), "小美");
    // Eight Chinese characters are the most a nickname holds.
    editor_->textNickname().setText("宝宝宝宝宝宝宝宝");
    editor_->textBirthweight().setText("3.20 kg");
    editor_->textBirthheight().setText("50.00 cm");
    tapSave();
    EXPECT_EQ(screen_.alertMessage(), "恭喜，保存成功");
    screen_.answerAlert("确定");
    EXPECT_EQ(serviceBaby()["nickname"].text(), "宝宝宝宝宝宝宝宝");
}

TEST_F(BabyEditorScreenTest, LeavingAfterAChangeAsksWhetherToSave) {
    signIn("xiaomei_mama");
    openEditor();
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    EXPECT_EQ(topName(), "InformationViewController") << "no change: straight back";

    // A fresh editor is needed because the first was popped. With the service up, the wait is for
    // the babyid only.
    editor_ = std::make_shared<editViewController>();
    push(editor_);
    ASSERT_TRUE(waitFor([&] { return !editor_->babyid().empty(); }));
    ASSERT_TRUE(screen_.tap(editor_->btnMale()));
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    EXPECT_EQ(screen_.alertTitle(), "亲，宝宝资料已修改");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"保存", "不保存"}));
    // Saving from the leave prompt stores the change but keeps the editor on top.
    ASSERT_TRUE(screen_.answerAlert("保存"));
    screen_.advance(1);
    EXPECT_EQ(screen_.alertMessage(), "恭喜，保存成功");
    screen_.answerAlert("确定");
    EXPECT_EQ(topName(), "editViewController") << "saving stays";
    EXPECT_EQ(serviceBaby()["gender"].text(), "male");

    ASSERT_TRUE(screen_.tap(editor_->btnFemale()));
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    // "不保存" pops the editor and discards the change, so the service keeps the gender saved
    // earlier.
    ASSERT_TRUE(screen_.answerAlert("不保存"));
    screen_.advance(1);
    EXPECT_EQ(topName(), "InformationViewController");
    EXPECT_EQ(serviceBaby()["gender"].text(), "male");
}

TEST_F(BabyEditorScreenTest, AFailedLoadAlertsAndLeavesTheFormUsable) {
    signIn("xiaomei_mama");
    // Stopping the service before the editor opens makes its profile load fail.
    service_.stop();
    openEditor();
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    screen_.answerAlert("确定");
    // After the failure alert the view still takes input, and the fields stay empty.
    EXPECT_TRUE(editor_->view()->isUserInteractionEnabled());
    EXPECT_EQ(editor_->textNickname().text(), "");
}

} // namespace
} // namespace tendril
