/*
 * Turns one text command line into actions on a ScreenTester and the app delegate, and writes the
 * answer: any data lines prefixed "| ", then "ok" or "error <why>". The helpers in the anonymous
 * namespaces find a target the way a person would: a visible view by its shown text, the one in
 * the same row as an anchor, the Nth picture in reading order, or the largest scroll view under
 * the window's middle. execute dispatches on the verb and always answers. runControlled announces
 * "ready", feeds it one non-blank line at a time and flushes after each answer, so the driving
 * process can read answers in step.
 */
#include "e2e/ControlSession.h"

#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "browse/AsyncImageView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace tendril {

using namespace platform;

namespace {

// A command line split into its verb and the text after it.
struct Command {
    std::string verb;
    std::string rest; // everything after the verb and one space
};

// Splits at the first space only, so "tap-near e2e_mama 关注" gives verb "tap-near" and rest
// "e2e_mama 关注". A line with no space is all verb with an empty rest.
Command parse(const std::string& line) {
    auto space = line.find(' ');
    if (space == std::string::npos) return {line, ""};
    return {line.substr(0, space), line.substr(space + 1)};
}

// Accepts only text that is wholly a number: "1.5" gives 1.5, while "3s", " 3" and "" give nullopt
// because from_chars must consume every character.
std::optional<double> number(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Prefixes each line of `text` with "| " so that no line of the payload can be read as the closing
// "ok" or "error" line. Empty text writes no lines.
void data(std::ostream& out, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) out << "| " << line << "\n";
}

} // namespace

namespace {

// The visible views showing `text`, in the order of the tree; empty fields are found by their
// placeholder.
std::vector<View*> allShowing(ScreenTester& tester, const std::string& text) {
    // Collects matches in the order tester.all returns them, so findShowing's "first" is the first
    // in that order.
    std::vector<View*> found;
    for (auto* view : tester.all<View>()) {
        auto* field = dynamic_cast<TextField*>(view);
        // An exact match on displayed text; a field counts by its placeholder only while its text
        // is empty, so a typed-in field no longer answers to its hint.
        bool shows =
            view->displayedText() == text || (field && field->text().empty() && field->placeholder() == text);
        if (shows && tester.isVisible(*view)) found.push_back(view);
    }
    return found;
}

View* findShowing(ScreenTester& tester, const std::string& text) {
    auto found = allShowing(tester, text);
    // Null when nothing visible shows the text.
    return found.empty() ? nullptr : found.front();
}

// Of `candidates`, the one drawn closest to the height of `anchor`: the button in the row of
// a name.
View* nearestInRow(ScreenTester& tester, View& anchor, const std::vector<View*>& candidates) {
    // An anchor that is not drawn has no row, so nothing can be near it.
    auto anchorFrame = tester.drawnFrame(anchor);
    if (!anchorFrame) return nullptr;
    View* nearest = nullptr;
    double best = 0;
    for (auto* candidate : candidates) {
        auto frame = tester.drawnFrame(*candidate);
        if (!frame) continue;
        double distance = std::abs(frame->midY() - anchorFrame->midY());
        // The comparison is strict, so on equal distances the earlier candidate wins. With the
        // anchor's middle at y 200 and candidates at 190 and 215, the distances are 10 and 15 and
        // the first is chosen.
        if (!nearest || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

// The pictures a person sees on screen (photo tiles, avatars), at least 40 points wide and
// high, in reading order: top to bottom, then left to right.
std::vector<AsyncImageView*> visiblePictures(ScreenTester& tester) {
    // Each frame is kept next to its view so the sort can order by position.
    std::vector<std::pair<Rect, AsyncImageView*>> shown;
    for (auto* picture : tester.all<AsyncImageView>()) {
        auto frame = tester.drawnFrame(*picture);
        // A picture counts only when both sides reach 40 points and it overlaps the window's
        // bounds.
        if (!frame || frame->width() < 40 || frame->height() < 40) continue;
        if (!frame->intersects(tester.window().bounds())) continue;
        shown.emplace_back(*frame, picture);
    }
    // Rows are compared by exact y, so two tiles at y 100 sort by x. The stable sort keeps tree
    // order for identical origins.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<AsyncImageView*> pictures;
    for (auto& [frame, picture] : shown) pictures.push_back(picture);
    return pictures;
}

// The list a person would drag: the largest visible scroll view under the window's middle.
ScrollView* mainList(ScreenTester& tester) {
    ScrollView* best = nullptr;
    // Strict greater-than, so of two lists with equal area the first found is kept. Null when no
    // drawn scroll view holds the point.
    double bestArea = 0;
    for (auto* scroll : tester.all<ScrollView>()) {
        auto frame = tester.drawnFrame(*scroll);
        if (!frame || !frame->contains({160, 240})) continue;
        double area = frame->width() * frame->height();
        if (area > bestArea) {
            best = scroll;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

// Returns true after every command, failures included, so an error never ends the session. Only
// "quit" returns false.
bool ControlSession::execute(const std::string& line, std::ostream& out) {
    auto [verb, rest] = parse(line);
    auto fail = [&](const std::string& why) {
        out << "error " << why << "\n";
        return true;
    };
    auto ok = [&] {
        out << "ok\n";
        return true;
    };

    if (verb == "advance") {
        auto seconds = number(rest);
        // Negative or non-numeric durations are refused before the clock moves.
        if (!seconds || *seconds < 0) return fail("advance wants a number of seconds");
        tester_.advance(*seconds);
        return ok();
    }
    if (verb == "tap" || verb == "tap-near" || verb == "tap-picture") {
        View* view = nullptr;
        // `what` names the target in error messages. tap-near and tap-picture replace it.
        std::string what = rest;
        if (verb == "tap") {
            view = findShowing(tester_, rest);
        } else if (verb == "tap-near") {
            // Splitting at the first space means ANCHOR cannot contain a space, while TEXT can.
            auto space = rest.find(' ');
            if (space == std::string::npos) return fail("tap-near wants ANCHOR TEXT");
            what = rest.substr(space + 1);
            auto* anchor = findShowing(tester_, rest.substr(0, space));
            if (!anchor) return fail("nothing visible shows \"" + rest.substr(0, space) + "\"");
            // Null when no visible view shows TEXT, which yields the "nothing visible" error
            // below.
            view = nearestInRow(tester_, *anchor, allShowing(tester_, what));
        } else {
            auto nth = number(rest);
            // N counts from 1. With fewer pictures on screen, `view` stays null and the error
            // names "picture N".
            if (!nth || *nth < 1) return fail("tap-picture wants N");
            auto pictures = visiblePictures(tester_);
            if (pictures.size() >= static_cast<std::size_t>(*nth))
                view = pictures[static_cast<std::size_t>(*nth) - 1];
            what = "picture " + rest;
        }
        if (!view) return fail("nothing visible shows \"" + what + "\"");
        // The view's own tap comes first; the point tap below runs only when that one is refused.
        if (tester_.tap(*view)) return ok();
        // A label that takes no touches itself (a placeholder, a name in a table row) passes the
        // finger to what holds it or to a part of that, as it would on the phone; anything else
        // there (the keyboard, an alert) covers it.
        Rect bounds = view->bounds();
        // The view's middle is converted with a null target and then hit-tested on the window.
        Point middle = view->convertPointTo({bounds.midX(), bounds.midY()}, nullptr);
        auto hit = tester_.window().hitTest(middle);
        auto* holder = view->superview();
        // The point tap is allowed only when whatever lies under the middle belongs to the view's
        // superview. Otherwise the error names the class of the covering view, when there is one.
        if (!hit || !holder || !hit->isDescendantOf(holder) || !tester_.tap(middle))
            return fail("\"" + what + "\" is covered" +
                        (hit ? std::string(" by a ") + hit->className() : ""));
        return ok();
    }
    if (verb == "tap-row") {
        // A picture-only button in a row (a reply arrow): the row found by its text, the
        // button by its x.
        auto space = rest.rfind(' ');
        // rfind takes the last word as X so TEXT can hold spaces, e.g. "tap-row 奶奶祝小芽天天开心 298".
        // Without any space, X is missing and the command fails.
        auto x = space == std::string::npos ? std::nullopt : number(rest.substr(space + 1));
        if (!x) return fail("tap-row wants TEXT X");
        auto* anchor = findShowing(tester_, rest.substr(0, space));
        if (!anchor) return fail("nothing visible shows \"" + rest.substr(0, space) + "\"");
        auto frame = tester_.drawnFrame(*anchor);
        // The tap lands at the given x on the row's vertical middle.
        if (!frame || !tester_.tap(Point{*x, frame->midY()})) return fail("nothing takes a tap there");
        return ok();
    }
    if (verb == "tap-at") {
        // Stream parsing ignores trailing text after X and Y, unlike number().
        std::istringstream numbers(rest);
        double x = 0, y = 0;
        if (!(numbers >> x >> y)) return fail("tap-at wants X Y");
        if (!tester_.tap(Point{x, y})) return fail("nothing takes a tap there");
        return ok();
    }
    if (verb == "type") return tester_.type(rest) ? ok() : fail("no field is focused");
    if (verb == "return") return tester_.pressReturn() ? ok() : fail("no field is focused");
    if (verb == "see") return findShowing(tester_, rest) ? ok() : fail("not on screen: " + rest);
    if (verb == "badge") {
        // Each Label inside the badge view is written as its own data lines.
        auto* tabs = app_.rootTabs();
        if (!tabs) return fail("the tab shell is not on screen");
        auto* badge = tabs->badgeImageView();
        if (!badge || !tester_.isVisible(*badge)) return fail("no badge");
        for (auto* label : tester_.all<Label>(badge)) data(out, label->text());
        return ok();
    }
    if (verb == "alert") {
        // The answer has title, message and button lines, for either an alert or an action sheet.
        if (!tester_.alert() && !tester_.actionSheet()) return fail("no alert");
        data(out, "title " + tester_.alertTitle());
        data(out, "message " + tester_.alertMessage());
        for (const auto& button : tester_.alertButtons()) data(out, "button " + button);
        return ok();
    }
    if (verb == "answer") return tester_.answerAlert(rest) ? ok() : fail("no alert button \"" + rest + "\"");
    if (verb == "tab") {
        auto* tabs = app_.rootTabs();
        auto tab = number(rest);
        if (!tabs) return fail("the tab shell is not on screen");
        // The number is checked after the tab shell, so a missing shell is reported first.
        if (!tab || *tab < 1 || *tab > 5) return fail("tab wants 1 to 5");
        tabs->tabBarSelect(*tabs->tabButton(static_cast<int>(*tab)));
        // Settling after the switch lets the new tab appear before the answer.
        tester_.settle();
        return ok();
    }
    if (verb == "back") {
        auto* tabs = app_.rootTabs();
        // Uses the selected tab's navigation stack, or the app's own navigation controller when
        // there is no tab shell. The stack must hold at least two screens.
        auto& stack = tabs ? tabs->naviController(tabs->selectedTab()) : app_.naviController();
        if (stack.viewControllers().size() < 2) return fail("nothing to go back from");
        stack.popViewController(true);
        return ok();
    }
    if (verb == "drag") {
        std::istringstream numbers(rest);
        double dx = 0, dy = 0;
        if (!(numbers >> dx >> dy)) return fail("drag wants DX DY");
        auto* list = mainList(tester_);
        if (!list) return fail("nothing to drag on screen");
        tester_.dragAndRelease(*list, {dx, dy});
        return ok();
    }
    if (verb == "pull" || verb == "scroll-end") {
        auto* list = mainList(tester_);
        if (!list) return fail("no list on screen");
        if (verb == "pull") {
            tester_.dragAndRelease(*list, {0, 80});
        } else {
            // The distance still to scroll. With content 1000 high, bounds 416 and offset 400 it
            // is 184, so the drag is -234. Past the end it is clamped to 0, leaving a 50-point
            // drag.
            double overshoot = list->contentSize().height - list->bounds().height() - list->contentOffset().y;
            tester_.dragAndRelease(*list, {0, -(std::max(0.0, overshoot) + 50)});
        }
        return ok();
    }
    if (verb == "dump") {
        data(out, tester_.dump());
        return ok();
    }
    if (verb == "shot") {
        auto written = writeSnapshot(tester_.window(), rest);
        // A failed write answers with the error's own message.
        return written ? ok() : fail(written.error().message);
    }
    if (verb == "quit") {
        // Writes "ok" directly because ok() would return true and keep the session going.
        out << "ok\n";
        return false;
    }
    return fail("unknown command: " + verb);
}

int runControlled(TendrilAppDelegate& app, ScreenTester& tester, std::istream& in, std::ostream& out) {
    ControlSession session(app, tester);
    out << "ready\n" << std::flush;
    std::string line;
    while (std::getline(in, line)) {
        // Strips the carriage return of CRLF input so verbs and texts match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines get no answer at all, not even an error.
        if (line.empty()) continue;
        bool goOn = session.execute(line, out);
        out << std::flush;
        if (!goOn) break;
    }
    // Ends with 0 whether input ran out or "quit" arrived.
    return 0;
}

} // namespace tendril
