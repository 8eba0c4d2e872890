/*
 * Shared machinery of the panels and of the application's one queue. enqueue() adds a panel to
 * AlertQueue, which has present() rebuild the front panel over the key window; a button tap or a
 * dismissal by code goes through finish(), which calls the subclass hooks, takes the panel off
 * screen and out of the queue, and so lets the next panel show.
 */
#include "platform/ui/AlertPanel.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace tendril::platform {

std::string AlertPanel::buttonTitleAtIndex(int index) const {
    // An out-of-range index gives an empty title.
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertPanel::enqueue() {
    AlertQueue::shared().enqueue(std::static_pointer_cast<AlertPanel>(shared_from_this()));
}

void AlertPanel::pressButton(int index) { finish(index, true); }

void AlertPanel::dismissWithClickedButtonIndex(int index, bool) { finish(index, false); }

void AlertPanel::finish(int index, bool clicked) {
    // A panel no longer queued has already finished, so a second press or dismissal sends no
    // events.
    if (!queued_) return;
    // The queue may hold the last owning pointer; this keeps the panel alive through remove() and
    // the did-dismiss hook.
    auto protector = shared_from_this();
    if (clicked) notifyClicked(index);
    notifyWillDismiss(index);
    removeFromSuperview();
    AlertQueue::shared().remove(this);
    notifyDidDismiss(index);
}

void AlertPanel::present(View& host) {
    // Iterates over a copy because removing a child changes subviews(); old content goes so each
    // presentation rebuilds at the host's current size.
    for (auto& child : std::vector<std::shared_ptr<View>>(subviews())) child->removeFromSuperview();
    setFrame(host.bounds());
    setBackgroundColor(Color::black(0.4));
    buildContent(bounds());
    host.addSubview(shared_from_this());
}

std::shared_ptr<Button> AlertPanel::makeButton(int index, Rect frame) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(buttonTitleAtIndex(index));
    button->setBackgroundColor(Color::white(1, 0.15));
    button->setCornerRadius(6);
    // Weak, since the panel owns the button through its box; a strong capture would form a cycle
    // that keeps the panel alive.
    std::weak_ptr<View> weak = weak_from_this();
    button->onTap = [weak, index] {
        if (auto self = weak.lock()) std::static_pointer_cast<AlertPanel>(self)->pressButton(index);
    };
    return button;
}

AlertQueue& AlertQueue::shared() {
    static AlertQueue queue;
    return queue;
}

void AlertQueue::enqueue(const std::shared_ptr<AlertPanel>& panel) {
    // A panel already queued is ignored, so showing it twice queues it once.
    if (std::find(panels_.begin(), panels_.end(), panel) != panels_.end()) return;
    panel->setQueued(true);
    panels_.push_back(panel);
    presentIfNeeded();
}

void AlertQueue::remove(const AlertPanel* panel) {
    auto it = std::find_if(panels_.begin(), panels_.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels_.end()) return;
    bool wasFront = it == panels_.begin();
    (*it)->setQueued(false);
    panels_.erase(it);
    // Only removing the front can uncover another panel.
    if (wasFront) presentIfNeeded();
}

void AlertQueue::clear() {
    // Moved out first so setQueued and removeFromSuperview below run while the queue is already
    // empty; clear() then makes the moved-from vector certainly empty.
    auto panels = std::move(panels_);
    panels_.clear();
    for (auto& panel : panels) {
        panel->setQueued(false);
        panel->removeFromSuperview();
    }
}

void AlertQueue::presentIfNeeded() {
    if (panels_.empty() || panels_.front()->isOnScreen()) return;
    auto window = Window::keyWindow();
    if (!window) return;
    auto front = panels_.front();
    front->present(*window);
}

} // namespace tendril::platform
