#include "platform/device/SystemSheetView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace tendril::platform {
namespace {

// `cancellable` decides whether the panel gets a second, cancel button under the accept button.
struct Texts {
    std::string title;
    std::string detail;
    std::string accept;
    bool cancellable = true;
};

Texts textsFor(const SheetRequest& request) {
    switch (request.kind) {
    case SheetKind::Message: {
        std::string to;
        // Recipients are joined with ", "; with none at all, a placeholder is shown in their
        // place.
        for (const auto& recipient : request.recipients) to += (to.empty() ? "" : ", ") + recipient;
        return {"新信息",
                "收件人：" + (to.empty() ? std::string("（未填写）") : to) + "\n\n" + request.body +
                    "\n\n（桌面上不会真的发出短信，这条信息已记录。）",
                "发送", true};
    }
    case SheetKind::PhoneCall:
        // A call that asks for confirmation shows the address with a call button and a cancel
        // button. Otherwise the sheet shows a call in progress with only an end button.
        if (request.confirm) return {request.address, "（桌面上不会真的拨打电话。）", "呼叫", true};
        return {"正在呼叫 " + request.address, "（桌面上不会真的拨打电话。）", "结束", false};
    case SheetKind::OpenAddress: return {"打开网页", request.address, "好", false};
    }
    // A kind not handled by the switch gets empty texts.
    return {};
}

std::shared_ptr<Button> sheetButton(const std::string& title, Rect frame, bool primary) {
    auto button = std::make_shared<Button>(frame);
    // Primary buttons get the btn07 images and white titles; the others get btn08 and black
    // titles.
    button->setBackgroundImageNamed(primary ? "btn07.png" : "btn08.png");
    button->setBackgroundImageNamed(primary ? "btn07_h.png" : "btn08_h.png", ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(primary ? Color::white() : Color::black());
    button->titleLabel().setFont(Font::boldSystemFont(16));
    return button;
}

} // namespace

SystemSheetView::SystemSheetView(const SheetRequest& request, SystemSheets::Finish finish)
    : View(Rect{0, 0, 320, 480}), finish_(std::move(finish)) {
    setBackgroundColor(Color::black(0.4));
    Texts texts = textsFor(request);
    auto detail = std::make_shared<Label>(Rect{20, 44, 280, 0});
    detail->setText(texts.detail);
    detail->setNumberOfLines(0);
    detail->setFont(Font::systemFont(14));
    detail->setTextColor(Color::white(0.25));
    detail->setBackgroundColor(Color::clear());
    // The detail is measured at the label's 280-point width and capped at 200 points tall; longer
    // text is clipped.
    double detailHeight = std::min(200.0, detail->sizeThatFits({280, 1000}).height);
    detail->setFrame({20, 44, 280, detailHeight});

    double buttons = texts.cancellable ? 110 : 55;
    // With a 60-point detail and a cancel button, the height is 44 + 60 + 16 + 110 + 10 = 240, so
    // the panel starts at y = 240.
    double height = 44 + detailHeight + 16 + buttons + 10;
    auto panel = std::make_shared<View>(Rect{0, 480 - height, 320, height});
    panel->setBackgroundColor(Color::rgb(253, 246, 241));
    auto title = std::make_shared<Label>(Rect{20, 10, 280, 26});
    title->setText(texts.title);
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    title->setBackgroundColor(Color::clear());
    panel->addSubview(title);
    panel->addSubview(detail);
    double y = 44 + detailHeight + 16;
    auto accept = sheetButton(texts.accept, {10, y, 300, 45}, true);
    // Both buttons capture `this`; the view reaches the window only as a subview.
    accept->onTap = [this] { close(SheetResult::Sent); };
    panel->addSubview(accept);
    if (texts.cancellable) {
        auto cancel = sheetButton("取消", {10, y + 55, 300, 45}, false);
        cancel->onTap = [this] { close(SheetResult::Cancelled); };
        panel->addSubview(cancel);
    }
    addSubview(panel);
}

void SystemSheetView::close(SheetResult result) {
    // closed_ makes a second tap a no-op, so finish runs at most once.
    if (closed_) return;
    closed_ = true;
    // removeFromSuperview may drop the window's reference to this view, so the protector keeps it
    // alive until finish has returned.
    auto protector = shared_from_this();
    removeFromSuperview();
    if (finish_) finish_(result);
}

void installSystemSheetPresenter() {
    SystemSheets::shared().setPresenter([](const SheetRequest& request, SystemSheets::Finish finish) {
        auto window = Window::keyWindow();
        // Without a key window nothing is shown and the request is reported as Sent at once.
        if (!window) {
            finish(SheetResult::Sent);
            return;
        }
        // Editing on the window ends before the sheet covers it.
        window->endEditing();
        window->addSubview(std::make_shared<SystemSheetView>(request, std::move(finish)));
    });
}

} // namespace tendril::platform
