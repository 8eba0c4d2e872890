/*
 * Declares the baby-profile editor: public accessors to its controls, the user actions, the view
 * lifecycle overrides, and private helpers that load, compare and slide. The Values struct holds
 * one copy of every editable value. currentValues builds one from the controls, and saved_ keeps
 * the last loaded or saved one, which hasChanges compares against. Through private inheritance the
 * controller is its own text field and action sheet delegate, so those hooks are reached only
 * through the delegate interfaces.
 */
#pragma once

#include "account/AvatarChooser.h"
#include "account/screens/BabyEditorPanels.h"
#include "browse/AsyncImageView.h"
#include "net/HTTPRequest.h"
#include "net/ServiceCall.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace tendril {

// "宝宝资料": the baby's nickname, photo, gender, birthday, birth weight and height, and
// area, loaded from the service and saved back. Leaving with changes asks whether to save
// them first.
class editViewController : public platform::ViewController,
                           private platform::TextFieldDelegate,
                           private platform::ActionSheetDelegate {
public:
    editViewController();
    ~editViewController() override;
    const char* className() const override { return "editViewController"; }

    // Each accessor dereferences its member without a check, so it may be called only after
    // loadView has created the controls.
    platform::TextField& textNickname() { return *textNickname_; }
    platform::TextField& textBirthweight() { return *textBirthweight_; }
    platform::TextField& textBirthheight() { return *textBirthheight_; }
    AsyncImageView& btnPhoto() { return *btnPhoto_; }
    platform::Button& btnMale() { return *btnMale_; }
    platform::Button& btnFemale() { return *btnFemale_; }
    platform::Button& birthday() { return *birthday_; }
    platform::Label& area() { return *area_; }
    platform::Button& areaButton() { return *areaButton_; }
    DatePanel& dateView() { return *dateView_; }
    AreaPanel& pickerView() { return *pickerView_; }
    const std::string& strGender() const { return strGender_; }
    const std::string& babyid() const { return babyid_; }
    const std::optional<std::string>& editPhotoname() const { return editPhotoname_; }

    // The user's actions.
    void pressBack();
    void updateInfo();
    void selectGender(bool female);
    void toggleDatePanel();
    void toggleAreaPanel();
    void takePhoto();
    // A picture picked for the baby: kept as the new photo to send.
    void usePhoto(const platform::Image& picture);
    // Whether any input differs from what was last loaded or saved.
    bool hasChanges();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    // The saved copy of every editable value, to tell an unchanged profile.
    struct Values {
        std::string nickname, birthweight, birthheight, birthday, gender, province, city;
        std::optional<std::string> photo;
        // The defaulted equality compares every field, including whether a photo name is set at
        // all.
        bool operator==(const Values&) const = default;
    };
    Values currentValues();
    void loadBabyInfo();
    void babyInfoLoaded(const ServiceReply& reply);
    void showGender();
    void closePanels();
    void endEditing();
    void slideForKeyboard(double keyboardTop, double duration);
    void slideTo(double offset, double duration);

    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;

    std::shared_ptr<platform::TextField> textNickname_;
    std::shared_ptr<platform::TextField> textBirthweight_;
    std::shared_ptr<platform::TextField> textBirthheight_;
    std::shared_ptr<AsyncImageView> btnPhoto_;
    std::shared_ptr<platform::Button> btnMale_;
    std::shared_ptr<platform::Button> btnFemale_;
    std::shared_ptr<platform::Button> birthday_;
    std::shared_ptr<platform::Button> areaButton_;
    std::shared_ptr<platform::Label> area_;
    std::shared_ptr<DatePanel> dateView_;
    std::shared_ptr<AreaPanel> pickerView_;
    std::shared_ptr<platform::ActionSheet> leaveSheet_;
    std::unique_ptr<AvatarChooser> avatarChooser_;
    std::shared_ptr<HTTPRequest> babyInfoRequest_;

    // Starts as "male", so the male button shows as selected before any profile is loaded.
    std::string strGender_ = "male";
    std::string province_;
    std::string city_;
    std::string babyid_;
    // editPhotoname_ and editPhotoFile_ are set together by usePhoto and stay empty until a photo
    // is picked. The name takes part in Values, and the file is uploaded with the next save.
    std::optional<std::string> editPhotoname_;
    std::optional<std::filesystem::path> editPhotoFile_;
    Values saved_;
    // The field being edited, or null; the text field hooks set and clear it, and slideForKeyboard
    // reads it.
    platform::TextField* editing_ = nullptr;
    // How far the root view is moved up, in points; slideTo moves the frame by the difference from
    // this value.
    double slide_ = 0;
};

} // namespace tendril
