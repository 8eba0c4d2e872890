#pragma once

#include "model/PhotoInfo.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "upload/PhotoUpload.h"
#include "upload/screens/UIPlaceHolderTextView.h"

#include <memory>
#include <optional>
#include <string>

namespace tendril {

// The describe screen ("成长记录"), the last step of taking a photo: a text about the
// moment (at most 140 Chinese characters), an optional place, the shooting date, then
// "完成" publishes: the picture goes into the local album and up to the service, or stays
// pending when the upload fails. Opened with a photo's record it edits that photo: an
// uploaded one through URL_UPDATEPHOTO, a pending one by publishing it again.
class DescribeViewController : public platform::ViewController,
                               private platform::TextViewDelegate,
                               private platform::TextFieldDelegate {
public:
    static constexpr int datePromptTag = 105;

    DescribeViewController() = default;
    // Edit mode.
    explicit DescribeViewController(PhotoInfo editPhotoInfo);
    ~DescribeViewController() override;
    const char* className() const override { return "DescribeViewController"; }

    void setShootDate(std::string shootDate) { shootDate_ = std::move(shootDate); }
    const std::string& shootDate() const { return shootDate_; }
    // The picture to publish; lays the screen out for its proportions.
    void setDataWithImage(const platform::ImageRef& picture);

    void doSave();
    void dateClick();
    // 1 confirms, any other tag cancels.
    void dateSelected(int tag);
    void deleteDesc();
    void viewPressed();

    const std::optional<PhotoInfo>& editPhotoInfo() const { return editPhotoInfo_; }
    platform::ImageView& imageview() { return *imageview_; }
    UIPlaceHolderTextView& senddesc() { return *senddesc_; }
    platform::Label& labelWords() { return *labelWords_; }
    platform::Button& deleteButton() { return *deleteButton_; }
    platform::TextField& takeplace() { return *takeplace_; }
    platform::Button& btnShootDate() { return *btnShootDate_; }
    platform::View& dateView() { return *dateView_; }
    platform::DatePicker& datePiker() { return *datePiker_; }
    platform::View& borderView() { return *borderView_; }
    // Everything but the date panel; it moves up while the place is edited.
    platform::View& page() { return *page_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutForPicture();
    void showShootDate();
    void publish(const std::string& desc);
    void updatePhoto(const std::string& desc);
    void showUploadOutcome(const UploadReply& reply);
    void afterAlert(long long code);
    void goHome();
    void movePage(double y);

    // Description.
    void textViewDidBeginEditing(platform::TextView& view) override;
    bool textViewShouldChangeText(platform::TextView& view, platform::TextRange range,
                                  const std::string& replacement) override;
    void textViewDidChange(platform::TextView& view) override;
    // Place.
    bool textFieldShouldChangeCharacters(platform::TextField& field, platform::TextRange range,
                                         const std::string& replacement) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    std::optional<PhotoInfo> editPhotoInfo_;
    std::string shootDate_;
    std::string photoName_;
    platform::ImageRef picture_;

    std::shared_ptr<platform::View> page_;
    std::shared_ptr<platform::ImageView> imageview_;
    std::shared_ptr<UIPlaceHolderTextView> senddesc_;
    std::shared_ptr<platform::Label> labelWords_;
    std::shared_ptr<platform::Button> deleteButton_;
    std::shared_ptr<platform::TextField> takeplace_;
    std::shared_ptr<platform::Button> btnShootDate_;
    std::shared_ptr<platform::View> dateView_;
    std::shared_ptr<platform::DatePicker> datePiker_;
    std::shared_ptr<platform::View> borderView_;
    std::shared_ptr<platform::View> centerImage_;
    std::shared_ptr<platform::View> footImage_;
    std::shared_ptr<platform::View> topImage_;
};

} // namespace tendril
