/*
 * Records view property changes into animation groups and ends each group through a run loop
 * timer. animate() and begin()/commit() push an entry on a shared stack. While that entry is on
 * top, views call trackFor() to get a Track that links back weakly to the group, and interpolate()
 * turns a track and a time into the value to draw. scheduleEnd() arms the group's end once
 * recording stops. interrupt() lowers the group's count of live tracks and, when none remain,
 * swaps that end for an immediate unfinished one.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UiTimers.h"

#include <algorithm>
#include <vector>

namespace tendril::platform {

// One committed animation: counts the tracks still running and fires the callbacks once.
class Animation::Group {
public:
    // Copied from the caller in animate(), or left at its defaults and edited by the set functions
    // between begin() and commit().
    AnimationOptions options;
    std::string name;
    Completion completion;
    DidStop didStop;
    // Incremented by trackFor() for each recorded track and decremented by interrupt(). Zero at
    // scheduleEnd() means nothing was animated, so the group ends at once.
    int liveTracks = 0;
    bool anyInterrupted = false;
    bool done = false;
    RunLoop::TimerId timer = 0;

    // The done flag stops a second end, such as the original timer after interrupt() has
    // rescheduled, from calling anything again. The callbacks are moved out first, so the group no
    // longer holds them or what they captured; completion runs before didStop.
    void finish(bool finished) {
        if (done) return;
        done = true;
        auto completionCopy = std::move(completion);
        auto didStopCopy = std::move(didStop);
        if (completionCopy) completionCopy(finished);
        if (didStopCopy) didStopCopy(name, finished);
    }
};

namespace {

// withoutAnimation() pushes a disabled entry with no group to shadow any enclosing animation.
struct OpenAnimation {
    std::shared_ptr<Animation::Group> group;
    bool disabled = false;
};

// The stack of animations being recorded. Views live on the main thread only, so this
// belongs to the main run loop as much as the views do.
std::vector<OpenAnimation>& openStack() {
    static std::vector<OpenAnimation> stack;
    return stack;
}

// Maps progress t in 0..1 to eased progress with the same ends. At t = 0.5, EaseIn gives 0.25,
// EaseOut 0.75 and EaseInOut 0.5; at t = 0.25, EaseInOut gives 0.15625.
double curveAt(AnimationCurve curve, double t) {
    switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return t * (2 - t);
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

void scheduleEnd(const std::shared_ptr<Animation::Group>& group) {
    // With delay 0.1 and duration 0.25 the end fires 0.35 s after recording stops; with no tracks
    // it is scheduled with a delay of 0.
    double delay = group->liveTracks > 0 ? group->options.delay + group->options.duration : 0;
    // The run loop holds the group until it fires, so a completion never outlives nothing.
    group->timer = UiTimers::after(delay, [group] { group->finish(!group->anyInterrupted); });
}

} // namespace

double Animation::now() { return Clock::shared()->monotonicSeconds(); }

void Animation::animate(double duration, const std::function<void()>& changes, Completion completion) {
    AnimationOptions options;
    options.duration = duration;
    animate(options, changes, std::move(completion));
}

void Animation::animate(const AnimationOptions& options, const std::function<void()>& changes,
                        Completion completion) {
    auto group = std::make_shared<Group>();
    group->options = options;
    group->completion = std::move(completion);
    // The entry stays only for the length of changes(), so trackFor() calls made inside attach to
    // this group, while nested animations attach to their own.
    openStack().push_back({group, false});
    if (changes) changes();
    openStack().pop_back();
    // Scheduled after popping, when liveTracks is final for this group.
    scheduleEnd(group);
}

void Animation::withoutAnimation(const std::function<void()>& changes) {
    // The null group makes isRecording() false, and the set functions skip this entry.
    openStack().push_back({nullptr, true});
    if (changes) changes();
    openStack().pop_back();
}

void Animation::begin(std::string name) {
    auto group = std::make_shared<Group>();
    group->name = std::move(name);
    openStack().push_back({group, false});
}

namespace {
// Null when the stack is empty or the top entry comes from withoutAnimation().
Animation::Group* topGroup() {
    auto& stack = openStack();
    return stack.empty() ? nullptr : stack.back().group.get();
}
} // namespace

void Animation::setDuration(double seconds) {
    if (auto* g = topGroup()) g->options.duration = seconds;
}
void Animation::setDelay(double seconds) {
    if (auto* g = topGroup()) g->options.delay = seconds;
}
void Animation::setCurve(AnimationCurve curve) {
    if (auto* g = topGroup()) g->options.curve = curve;
}
void Animation::setBeginsFromCurrentState(bool fromCurrent) {
    if (auto* g = topGroup()) g->options.beginFromCurrentState = fromCurrent;
}
void Animation::setDidStop(DidStop didStop) {
    if (auto* g = topGroup()) g->didStop = std::move(didStop);
}

void Animation::commit() {
    auto& stack = openStack();
    // A withoutAnimation() entry on top is left in place, so commit() only closes a group.
    if (stack.empty() || !stack.back().group) return;
    auto group = stack.back().group;
    stack.pop_back();
    scheduleEnd(group);
}

bool Animation::isRecording() {
    auto& stack = openStack();
    // A zero or negative duration records no tracks, so such a group completes at once with
    // finished = true.
    return !stack.empty() && !stack.back().disabled && stack.back().group &&
           stack.back().group->options.duration > 0;
}

std::shared_ptr<Animation::Track> Animation::trackFor(const Values& model, const Values& presented,
                                                      const Values& target) {
    if (!isRecording()) return nullptr;
    auto group = openStack().back().group;
    auto track = std::make_shared<Track>();
    // Starting from the presented value matters when an earlier animation is still moving, so that
    // the model and the screen differ.
    track->from = group->options.beginFromCurrentState ? presented : model;
    track->to = target;
    // The delay is built into start, so interpolate() holds the from value until it has passed.
    track->start = now() + group->options.delay;
    track->duration = group->options.duration;
    track->curve = group->options.curve;
    track->group = group;
    ++group->liveTracks;
    return track;
}

Animation::Values Animation::interpolate(const Track& track, double time) {
    // The two checks leave only start < time < start + duration for the division, so duration is
    // positive there. Example: start 10, duration 0.25, time 10.125 gives progress 0.5, and with
    // EaseInOut each component lands halfway.
    if (time >= track.start + track.duration) return track.to;
    if (time <= track.start) return track.from;
    double t = curveAt(track.curve, (time - track.start) / track.duration);
    Values out;
    for (std::size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = track.from.v[i] + (track.to.v[i] - track.from.v[i]) * t;
    return out;
}

void Animation::interrupt(const std::shared_ptr<Track>& track, const std::shared_ptr<Track>& replacement) {
    if (!track) return;
    // Unlinking first makes a second interrupt of the same track do nothing.
    auto group = track->group.lock();
    track->group.reset();
    if (!group || group->done) return;
    // A property changed twice within the same group is not an interruption. The group just loses
    // a track and still ends on its own timer.
    if (replacement && replacement->group.lock() == group) {
        --group->liveTracks;
        return;
    }
    group->anyInterrupted = true;
    // While other tracks remain, the group keeps its scheduled end, which will report finished =
    // false.
    if (--group->liveTracks > 0) return;
    // Every property of the group was taken over: it ends now, unfinished.
    UiTimers::cancel(group->timer);
    // Rescheduled with delay 0 rather than finished inline, so the callbacks run from the run loop
    // and not inside the caller's property change.
    group->timer = UiTimers::after(0, [group] { group->finish(false); });
}

} // namespace tendril::platform
