#pragma once

#include "detail/DetailTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>

namespace tendril {

// The bar along the bottom of the detail page: the like button (`toolLikeButton`), the
// blessing button (`btnPhotoBless`), the delete button (`btnDelete`) and, on the own page
// for a photo still on the phone, the upload button (`toolUploadButton`) in place of the
// first two.
class DetailToolBar : public platform::View {
public:
    static constexpr double height = 42;

    explicit DetailToolBar(double y);
    const char* className() const override { return "DetailToolBar"; }

    // doSetToolLikeButton:isLike: and doSetToolBlessButton:.
    void doSetToolLikeButton(const std::string& count, bool liked);
    void doSetToolBlessButton(const std::string& count);
    // A photo still on the phone offers its upload instead of likes and blessings.
    void showUpload(bool pending);

    platform::Button& toolLikeButton() { return *like_; }
    platform::Button& btnPhotoBless() { return *bless_; }
    platform::Button& btnDelete() { return *delete_; }
    platform::Button& toolUploadButton() { return *upload_; }

private:
    std::shared_ptr<platform::Button> makeButton(platform::Rect frame);
    static void apply(platform::Button& button, const detailtexts::ToolButtonLook& look);

    std::shared_ptr<platform::Button> like_;
    std::shared_ptr<platform::Button> bless_;
    std::shared_ptr<platform::Button> delete_;
    std::shared_ptr<platform::Button> upload_;
};

} // namespace tendril
