/*
 * Builds the keyboard's caps as buttons from a layout that depends on the shift, numbers and
 * e-mail flags and the return title. It rebuilds the whole set whenever a flag changes. A tap goes
 * through press, which types into the window's first responder or toggles a flag and rebuilds.
 * prepareFor sets the flags from the input and must run before any caps exist.
 */
#include "platform/ui/KeyboardView.h"

#include "platform/ui/Window.h"

#include <cctype>

namespace tendril::platform {

namespace {

// 26-point caps with a 6-point gap between them.
constexpr double pitch = 32; // one letter cap and its gap
constexpr double capWidth = 26;
constexpr double capHeight = 42;
// 42-point-high caps with 12 points between the rows: 6 + 54 = 60, and so on.
constexpr double rowY[4] = {6, 60, 114, 168};

const Color letterFace = Color::white();
const Color functionFace = Color::rgb(172, 179, 190);
const Color pressedFace = Color::rgb(140, 150, 166);

// A cap lights up while the finger is on it.
class KeyCap : public Button {
public:
    KeyCap(Rect frame, Color face) : Button(frame, ButtonType::Custom), face_(face) {
        setBackgroundColor(face);
        setCornerRadius(5);
        setTitleColor(Color::black());
    }
    const char* className() const override { return "KeyCap"; }

protected:
    void stateChanged() override {
        // The base class updates highlighting first; the face then follows it, darkening while
        // pressed.
        Button::stateChanged();
        setBackgroundColor(isHighlighted() ? pressedFace : face_);
    }

private:
    Color face_;
};

} // namespace

KeyboardView::KeyboardView() : View(Rect{0, 0, 320, height}) {
    setBackgroundColor(Color::rgb(210, 213, 219));
}

std::string KeyboardView::returnKeyTitle(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Go: return "前往";
    case ReturnKeyType::Done: return "完成";
    case ReturnKeyType::Send: return "发送";
    case ReturnKeyType::Search: return "搜索";
    case ReturnKeyType::Next: return "下一项";
    case ReturnKeyType::Join: return "加入";
    case ReturnKeyType::Default: break;
    }
    // Default, and any type not listed, reads "换行".
    return "换行";
}

void KeyboardView::prepareFor(const TextInput* input) {
    // Without an input the keyboard starts with the default return title, no e-mail caps and the
    // letters.
    returnTitle_ = returnKeyTitle(input ? input->returnKeyType() : ReturnKeyType::Default);
    email_ = input && input->keyboardType() == KeyboardType::EmailAddress;
    bool digits = input && (input->keyboardType() == KeyboardType::NumberPad ||
                            input->keyboardType() == KeyboardType::PhonePad);
    shifted_ = false;
    numbers_ = digits;
    rebuild();
}

std::vector<KeyboardView::Cap> KeyboardView::layout() const {
    std::vector<Cap> caps;
    auto row = [&](const std::vector<std::string>& titles, double x, double y) {
        for (const auto& title : titles) {
            // A character cap types exactly its title.
            caps.push_back({title, title, Action::Type, {x, y, capWidth, capHeight}});
            x += pitch;
        }
    };
    auto letters = [&](const char* keys) {
        std::vector<std::string> titles;
        for (const char* key = keys; *key; ++key)
            titles.emplace_back(
                1, shifted_ ? static_cast<char>(std::toupper(static_cast<unsigned char>(*key))) : *key);
        return titles;
    };
    if (numbers_) {
        // With the offsets, the first row ends at 3 + 9·32 + 26 = 317 in a 320-wide view. The
        // third letter row ends at 269, clear of delete at 275.
        row({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, 3, rowY[0]);
        row({"-", "/", ":", ";", "(", ")", "$", "&", "@"}, 19, rowY[1]);
        row({".", ",", "?", "!", "'", "\"", "_"}, 51, rowY[2]);
    } else {
        row(letters("qwertyuiop"), 3, rowY[0]);
        row(letters("asdfghjkl"), 19, rowY[1]);
        // Shift sits left of the third row and types nothing.
        caps.push_back({"⇧", "", Action::Shift, {3, rowY[2], 42, capHeight}});
        row(letters("zxcvbnm"), 51, rowY[2]);
    }
    caps.push_back({"删除", "", Action::Delete, {275, rowY[2], 42, capHeight}});
    caps.push_back({numbers_ ? "ABC" : "123", "", Action::Numbers, {3, rowY[3], 74, capHeight}});
    if (email_) {
        caps.push_back({"@", "@", Action::Type, {81, rowY[3], 34, capHeight}});
        caps.push_back({"空格", " ", Action::Type, {119, rowY[3], 82, capHeight}});
        caps.push_back({".", ".", Action::Type, {205, rowY[3], 34, capHeight}});
    } else {
        // Without the e-mail caps, space fills the whole span from 81 to 239 that "@", space and
        // "." share otherwise.
        caps.push_back({"空格", " ", Action::Type, {81, rowY[3], 158, capHeight}});
    }
    caps.push_back({returnTitle_, "", Action::Return, {243, rowY[3], 74, capHeight}});
    return caps;
}

void KeyboardView::rebuild() {
    // The old caps must leave the view first, or their buttons would stay in it under the new
    // ones.
    for (auto& cap : caps_) cap->removeFromSuperview();
    caps_.clear();
    for (const Cap& cap : layout()) {
        // Space is a Type cap but gets the function face and the smaller font. Shift gets the
        // letter face only while it is on.
        bool character = cap.action == Action::Type && cap.output != " ";
        bool lit = character || (cap.action == Action::Shift && shifted_);
        auto button = std::make_shared<KeyCap>(cap.frame, lit ? letterFace : functionFace);
        button->setTitle(cap.title);
        button->titleLabel().setFont(character ? Font::systemFont(20) : Font::systemFont(15));
        // A weak reference avoids a cycle through view, button and closure. The cap is captured by
        // value, so press still has it after rebuild destroys the tapped button.
        std::weak_ptr<View> weak = weak_from_this();
        button->onTap = [weak, cap] {
            if (auto self = weak.lock()) static_cast<KeyboardView&>(*self).press(cap);
        };
        addSubview(button);
        caps_.push_back(button);
    }
}

TextInput* KeyboardView::target() const {
    Window* shownIn = window();
    return shownIn ? dynamic_cast<TextInput*>(shownIn->firstResponder()) : nullptr;
}

void KeyboardView::press(const Cap& cap) {
    // The caps are rebuilt below, the tapped one with them: keep this view for the call.
    auto protector = shared_from_this();
    // This is null when the view is out of a window or the first responder takes no text. Typing,
    // delete and return then do nothing, but shift and numbers still toggle.
    TextInput* input = target();
    switch (cap.action) {
    case Action::Type:
        if (input) input->insertText(cap.output);
        // Shift applies to one character only; the next typed cap turns it off.
        if (shifted_) {
            shifted_ = false;
            rebuild();
        }
        break;
    case Action::Shift:
        shifted_ = !shifted_;
        rebuild();
        break;
    case Action::Numbers:
        numbers_ = !numbers_;
        // Switching between letters and numbers always clears shift.
        shifted_ = false;
        rebuild();
        break;
    case Action::Delete:
        if (input) input->deleteBackward();
        break;
    case Action::Return:
        if (input) input->returnKeyPressed();
        break;
    }
}

} // namespace tendril::platform
