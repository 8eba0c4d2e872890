#pragma once

#include "platform/ui/Touch.h"

namespace tendril::platform {

// Something that can receive touches and take part in the responder chain. A touch a
// view does not handle travels to its next responder: its controller when it is a
// controller's root view, else its superview.
class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touch& touch) {
        if (auto* next = nextResponder()) next->touchesBegan(touch);
    }
    virtual void touchesMoved(const Touch& touch) {
        if (auto* next = nextResponder()) next->touchesMoved(touch);
    }
    virtual void touchesEnded(const Touch& touch) {
        if (auto* next = nextResponder()) next->touchesEnded(touch);
    }
    virtual void touchesCancelled(const Touch& touch) {
        if (auto* next = nextResponder()) next->touchesCancelled(touch);
    }
};

} // namespace tendril::platform
