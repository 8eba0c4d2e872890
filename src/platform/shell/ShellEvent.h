#pragma once

#include "platform/ui/Geometry.h"

#include <string>

namespace tendril::platform {

enum class ShellKey { None, Return, Backspace, Left, Right, Up, Down, Escape };

// One input event of the window shell, already in window points. Backends turn their
// native events into these; EventMapper turns these into touches, scrolling and typing.
struct ShellEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Key, Redraw, Quit };
    Kind kind = Kind::Redraw;
    Point point;           // pointer and wheel events
    double dx = 0, dy = 0; // wheel: points to scroll (positive moves the content up/left)
    bool control = false;  // wheel with ctrl held: zoom
    std::string text;      // committed text (IME commits included)
    ShellKey key = ShellKey::None;

    static ShellEvent pointer(Kind kind, Point at) {
        ShellEvent e;
        e.kind = kind;
        e.point = at;
        return e;
    }
    static ShellEvent wheel(Point at, double dx, double dy, bool control = false) {
        ShellEvent e;
        e.kind = Kind::Wheel;
        e.point = at;
        e.dx = dx;
        e.dy = dy;
        e.control = control;
        return e;
    }
    static ShellEvent typed(std::string text) {
        ShellEvent e;
        e.kind = Kind::Text;
        e.text = std::move(text);
        return e;
    }
    static ShellEvent pressed(ShellKey key) {
        ShellEvent e;
        e.kind = Kind::Key;
        e.key = key;
        return e;
    }
};

} // namespace tendril::platform
