#pragma once

#include "platform/device/SystemSheets.h"
#include "platform/ui/View.h"

namespace tendril::platform {

// The system sheet a person sees for a message, a call or an address: a panel sliding up
// over the dimmed window, saying plainly what would happen on a phone ("发送" / "呼叫" /
// "好", and "取消"). Closing it reports the result to SystemSheets, which records it.
class SystemSheetView : public View {
public:
    SystemSheetView(const SheetRequest& request, SystemSheets::Finish finish);
    const char* className() const override { return "SystemSheetView"; }

    // What the buttons do; the sheet removes itself.
    void close(SheetResult result);

private:
    SystemSheets::Finish finish_;
    bool closed_ = false;
};

// Shows every system sheet in the key window from now on (the window shell calls this).
void installSystemSheetPresenter();

} // namespace tendril::platform
