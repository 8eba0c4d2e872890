#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tendril::platform {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    double duration = 0.2;
    double delay = 0;
    bool beginFromCurrentState = false;
    AnimationCurve curve = AnimationCurve::EaseInOut;
};

// Animations of view properties, driven by the main run loop's clock.
//
// As on the phone, a change made inside an animation takes effect in the model at once
// (frame(), alpha() read the new value straight away); what moves over time is the
// presentation value the renderer draws (View::presentationFrame() and friends). The
// completion runs on the run loop when the duration (plus delay) has passed, so under a
// virtual clock `RunLoop::main().advance(0.3)` finishes a 0.25 s animation and nothing
// completes before the clock gets there. An animation whose every property is taken over
// by a later one completes at once with finished = false.
//
// Main thread only.
class Animation {
public:
    using Completion = std::function<void(bool finished)>;
    using DidStop = std::function<void(const std::string& name, bool finished)>;

    static void animate(double duration, const std::function<void()>& changes, Completion completion = {});
    static void animate(const AnimationOptions& options, const std::function<void()>& changes,
                        Completion completion = {});
    // Changes made inside run without animation even within an enclosing animation.
    static void withoutAnimation(const std::function<void()>& changes);

    // The older begin/commit form, with a name handed to the did-stop callback.
    static void begin(std::string name = {});
    static void setDuration(double seconds);
    static void setDelay(double seconds);
    static void setCurve(AnimationCurve curve);
    static void setBeginsFromCurrentState(bool fromCurrent);
    static void setDidStop(DidStop didStop);
    static void commit();

    // True while changes are being recorded into an animation.
    static bool isRecording();

    // What a view property records while an animation is open; internal to the views.
    struct Values {
        std::array<double, 6> v{};
        friend bool operator==(const Values&, const Values&) = default;
    };
    class Group;
    struct Track {
        Values from;
        Values to;
        double start = 0;
        double duration = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        // Weak: the run loop timer that ends the group owns it, so a cancelled animation
        // frees its completion (and whatever that captured) instead of keeping a cycle.
        std::weak_ptr<Group> group;
    };
    // Answers the track to store for a property changing from `model` (with `presented`
    // on screen) to `target`, or none when no animation is open.
    static std::shared_ptr<Track> trackFor(const Values& model, const Values& presented,
                                           const Values& target);
    // The value on screen at the clock's current time.
    static Values interpolate(const Track& track, double now);
    // A track that ends before it finished, replaced by another (or by none: a plain change).
    static void interrupt(const std::shared_ptr<Track>& track, const std::shared_ptr<Track>& replacement);
    static double now();
};

} // namespace tendril::platform
