#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

// The keyboard a person sees and taps: four rows of labelled caps made of buttons, so it is
// drawn and touched as any view tree. Letters (or, after "123", digits and marks), shift
// (the next letter in capitals), delete, the numbers switch, space and return, titled after
// the first responder's return key ("换行", "前往", "完成"…); an e-mail field also gets "@"
// and "." beside space. A tap on a cap types into the window's first responder, the same
// way the computer's keyboard does.
//
// The window's Keyboard shows and hides it. Main thread only.
class KeyboardView : public View {
public:
    static constexpr double height = 216;

    // Without caps until prepareFor.
    KeyboardView();
    const char* className() const override { return "KeyboardView"; }

    // Fits the caps to the input about to be typed into (its return key and keyboard type)
    // and starts on the letters, unshifted.
    void prepareFor(const TextInput* input);

    bool isShifted() const { return shifted_; }
    bool showsNumbers() const { return numbers_; }
    // The caps as laid out now (titles are what a person reads on them).
    const std::vector<std::shared_ptr<Button>>& caps() const { return caps_; }

    static std::string returnKeyTitle(ReturnKeyType type);

private:
    enum class Action { Type, Shift, Numbers, Delete, Return };
    struct Cap {
        std::string title;
        std::string output; // what a character cap types
        Action action;
        Rect frame;
    };
    std::vector<Cap> layout() const;
    void rebuild();
    void press(const Cap& cap);
    TextInput* target() const;

    std::vector<std::shared_ptr<Button>> caps_;
    std::string returnTitle_ = "换行";
    bool email_ = false;
    bool shifted_ = false;
    bool numbers_ = false;
};

} // namespace tendril::platform
