/*
 * Drives screens in tests without a display: it owns a 320x480 key window and a virtual clock
 * scope, and each action (tap, long press, swipe, slide, typing, scroll drags, alert answers)
 * feeds synthetic input to the window or a control, then settles. Settling runs the main run loop
 * until a pass runs nothing, then lays the window out. Time moves only through advance, which
 * steps the loop's clock and settles, so timers and animations fire in a fixed order. Queries walk
 * the unhidden view tree depth-first and answer the first match. Destruction cancels timers and
 * alerts and tears the window down before draining the loop, so no callback reaches the test's
 * destroyed locals.
 */
#include "platform/ui/testing/ScreenTester.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiTimers.h"

#include <sstream>

namespace tendril::platform {

namespace {
// One UTF-8 character at a time.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // A byte whose top two bits are 10 continues a character, so each piece runs from a lead
        // byte up to the next byte that is not a continuation; a two-byte letter followed by "!"
        // gives two pieces.
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        out.push_back(text.substr(i, next - i));
        i = next;
    }
    return out;
}
} // namespace

// Starts the virtual clock at the current wall time.
ScreenTester::ScreenTester() : ScreenTester(VirtualClock().wallSeconds()) {}

ScreenTester::ScreenTester(double wallStartSeconds) : clockScope_(wallStartSeconds) {
    // Posted work then runs on the test thread whenever the tester settles.
    RunLoop::main().adoptCurrentThread();
    // Drops alerts left over from an earlier test.
    AlertQueue::shared().clear();
    window_ = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window_->makeKeyAndVisible();
    // Delivers the root's did-appear, which makeKeyAndVisible posts for the next loop turn.
    settle();
}

ScreenTester::~ScreenTester() {
    // The test's locals (delegates, logs) are gone by now: nothing may call out to them.
    // Pending animation ends and scroll motion are cancelled rather than run.
    UiTimers::cancelAll();
    AlertQueue::shared().clear();
    // Torn down before the application resets, so no screen or delegate is called on the way out.
    window_->tearDown();
    window_.reset();
    Application::shared().reset();
    while (RunLoop::main().runPending() > 0) {
    }
}

void ScreenTester::adopt(std::shared_ptr<Window> window) {
    // Adopting the current window does nothing; any other call tears the old window down silently
    // first.
    if (window == window_) return;
    window_->tearDown();
    window_ = std::move(window);
    settle();
}

void ScreenTester::show(const std::shared_ptr<ViewController>& controller) {
    window_->setRootViewController(controller);
    settle();
}

void ScreenTester::settle() {
    // runPending answers how many tasks ran; work can post more work, so it loops until a pass
    // runs none.
    while (RunLoop::main().runPending() > 0) {
    }
    window_->layoutIfNeeded();
}

void ScreenTester::advance(double seconds) {
    RunLoop::main().advance(seconds);
    settle();
}

void ScreenTester::visit(View* within, const std::function<bool(View&)>& visitor) {
    settle();
    std::function<bool(View&)> walk = [&](View& v) {
        // A hidden view and its whole subtree are skipped; the walk stops at the first view the
        // visitor accepts.
        if (v.isHidden()) return false;
        if (visitor(v)) return true;
        // Walks a copy of the children, since the visitor may change the tree.
        for (auto& child : std::vector<std::shared_ptr<View>>(v.subviews()))
            if (walk(*child)) return true;
        return false;
    };
    walk(within ? *within : *window_);
}

View* ScreenTester::viewWithTag(int tag, View* within) {
    settle();
    return (within ? within : window_.get())->viewWithTag(tag);
}

View* ScreenTester::viewWithText(const std::string& text, View* within) {
    View* found = nullptr;
    visit(within, [&](View& v) {
        if (v.displayedText() != text) return false;
        found = &v;
        return true;
    });
    return found;
}

View* ScreenTester::viewWithClass(const std::string& className, View* within) {
    View* found = nullptr;
    visit(within, [&](View& v) {
        if (className != v.className()) return false;
        found = &v;
        return true;
    });
    return found;
}

Button* ScreenTester::button(const std::string& title, View* within) {
    Button* found = nullptr;
    visit(within, [&](View& v) {
        auto* b = dynamic_cast<Button*>(&v);
        // Only the Normal-state title is compared.
        if (!b || b->titleForState(ControlState::Normal) != title) return false;
        found = b;
        return true;
    });
    return found;
}

bool ScreenTester::isVisible(const View& view) const {
    if (view.window() != window_.get()) return false;
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    return true;
}

std::optional<Rect> ScreenTester::drawnFrame(const View& view) const {
    Rect rect = view.presentationFrame();
    for (const View* v = &view;;) {
        if (v->isHidden() || v->presentationAlpha() < 0.01) return std::nullopt;
        // A view that has left its superview is followed through departedFrom, so a view still
        // animating out is found where it is drawn.
        const View* parent = v->superview() ? v->superview() : v->departedFrom();
        // The answer is null unless the chain ends at this tester's window.
        if (!parent) return v == window_.get() ? std::optional<Rect>(rect) : std::nullopt;
        if (parent != window_.get()) {
            Rect frame = parent->presentationFrame();
            Rect bounds = parent->presentationBounds();
            // Moves the rect into the parent's coordinates: a parent at x 10 scrolled to bounds x
            // 100 shifts it by -90. The window's own offset is never applied.
            rect = rect.offsetBy(frame.x() - bounds.x(), frame.y() - bounds.y());
        }
        v = parent;
    }
}

bool ScreenTester::tap(View& view) {
    settle();
    if (!isVisible(view)) return false;
    Rect b = view.bounds();
    Point point = view.convertPointTo({b.midX(), b.midY()}, nullptr);
    auto hit = window_->hitTest(point);
    // A view covered by another at its centre cannot be tapped, and the tap fails.
    if (!hit || !hit->isDescendantOf(&view)) return false;
    return tap(point);
}

bool ScreenTester::tap(Point windowPoint) {
    settle();
    window_->touchBegan(windowPoint);
    // False when the hit test found no view, so nothing else was sent.
    if (!window_->isTouching()) return false;
    settle();
    window_->touchEnded(windowPoint);
    settle();
    return true;
}

bool ScreenTester::longPress(View& view, double seconds) {
    settle();
    if (!isVisible(view)) return false;
    Rect b = view.bounds();
    Point point = view.convertPointTo({b.midX(), b.midY()}, nullptr);
    window_->touchBegan(point);
    if (!window_->isTouching()) return false;
    // Holds the finger for the given virtual seconds so that long-press timers can fire.
    advance(seconds);
    window_->touchEnded(point);
    settle();
    return true;
}

bool ScreenTester::swipe(View& view, Point distance) {
    settle();
    if (!isVisible(view)) return false;
    Rect b = view.bounds();
    Point start = view.convertPointTo({b.midX(), b.midY()}, nullptr);
    window_->touchBegan(start);
    if (!window_->isTouching()) return false;
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        advance(0.02);
        // Four moves 0.02 s apart; a distance of (100, 0) moves through +25, +50, +75 and +100.
        window_->touchMoved({start.x + distance.x * i / steps, start.y + distance.y * i / steps});
    }
    window_->touchEnded({start.x + distance.x, start.y + distance.y});
    settle();
    return true;
}

bool ScreenTester::slide(View& view, Point distance, bool letGoMoving) {
    settle();
    if (!isVisible(view)) return false;
    Rect b = view.bounds();
    Point start = view.convertPointTo({b.midX(), b.midY()}, nullptr);
    window_->touchBegan(start);
    if (!window_->isTouching()) return false;
    constexpr int steps = 18; // 0.3 s, a move each display frame
    for (int i = 1; i <= steps; ++i) {
        advance(1.0 / 60);
        window_->touchMoved({start.x + distance.x * i / steps, start.y + distance.y * i / steps});
    }
    Point end{start.x + distance.x, start.y + distance.y};
    if (!letGoMoving) {
        // Holds still for 0.1 s with one more move to the same point before lifting; with
        // letGoMoving the release comes straight after the last step.
        advance(0.1);
        window_->touchMoved(end);
    }
    window_->touchEnded(end);
    settle();
    return true;
}

bool ScreenTester::type(const std::string& text) {
    auto* input = dynamic_cast<TextInput*>(window_->firstResponder());
    if (!input) return false;
    for (const auto& character : characters(text)) {
        // Settles after each character so that per-keystroke handlers run between them.
        input->insertText(character);
        settle();
    }
    return true;
}

bool ScreenTester::pressReturn() {
    auto* input = dynamic_cast<TextInput*>(window_->firstResponder());
    if (!input) return false;
    input->returnKeyPressed();
    settle();
    return true;
}

void ScreenTester::drag(ScrollView& scrollView, Point distance) {
    settle();
    // Begins only when not already dragging, so calls in a row extend one drag.
    if (!scrollView.isDragging()) scrollView.beginDrag();
    scrollView.dragTo(distance);
    settle();
}

void ScreenTester::release(ScrollView& scrollView, bool settleAfter) {
    scrollView.endDrag();
    settle();
    // Runs 2.5 s of virtual time so any motion started by the release can play out.
    if (settleAfter) advance(2.5);
}

void ScreenTester::fling(ScrollView& scrollView, Point velocity, bool settleAfter) {
    if (!scrollView.isDragging()) scrollView.beginDrag();
    scrollView.endDrag(velocity);
    settle();
    if (settleAfter) advance(2.5);
}

void ScreenTester::dragAndRelease(ScrollView& scrollView, Point distance, bool settleAfter) {
    drag(scrollView, distance);
    release(scrollView, settleAfter);
}

AlertView* ScreenTester::alert() {
    settle();
    return dynamic_cast<AlertView*>(AlertQueue::shared().visible());
}

ActionSheet* ScreenTester::actionSheet() {
    settle();
    return dynamic_cast<ActionSheet*>(AlertQueue::shared().visible());
}

std::string ScreenTester::alertTitle() {
    // Does not settle first, unlike alert and answerAlert.
    auto* panel = AlertQueue::shared().visible();
    return panel ? panel->title() : "";
}

std::string ScreenTester::alertMessage() {
    auto* shown = alert();
    return shown ? shown->message() : "";
}

std::vector<std::string> ScreenTester::alertButtons() {
    auto* panel = AlertQueue::shared().visible();
    return panel ? panel->buttonTitles() : std::vector<std::string>{};
}

bool ScreenTester::answerAlert(int buttonIndex) {
    settle();
    auto* panel = AlertQueue::shared().visible();
    // An index outside the panel's buttons answers false and presses nothing.
    if (!panel || buttonIndex < 0 || buttonIndex >= panel->numberOfButtons()) return false;
    panel->pressButton(buttonIndex);
    settle();
    return true;
}

bool ScreenTester::answerAlert(const std::string& buttonTitle) {
    auto* panel = AlertQueue::shared().visible();
    if (!panel) return false;
    const auto& titles = panel->buttonTitles();
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == buttonTitle) return answerAlert(static_cast<int>(i));
    return false;
}

std::string ScreenTester::dump(View* within) {
    settle();
    std::ostringstream out;
    std::function<void(View&, int)> walk = [&](View& v, int depth) {
        Rect f = v.frame();
        // Indents two spaces per level; the tag shows only when non-zero. Hidden views are listed
        // and marked rather than skipped.
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v.className();
        if (v.tag() != 0) out << " #" << v.tag();
        out << " (" << f.x() << ", " << f.y() << ", " << f.width() << ", " << f.height() << ")";
        if (v.isHidden()) out << " hidden";
        if (auto text = v.displayedText(); !text.empty()) out << " \"" << text << "\"";
        out << '\n';
        for (auto& child : v.subviews()) walk(*child, depth + 1);
    };
    walk(within ? *within : *window_, 0);
    return out.str();
}

} // namespace tendril::platform
