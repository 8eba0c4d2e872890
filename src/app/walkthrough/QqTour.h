#pragma once

namespace tendril {

class Tour;

// The QQ sign-in's dialog and completion screen ("qq-dialog", "qq-completion",
// "qq-completion-suggestions", "qq-completion-bind").
void tourQq(Tour& tour);

} // namespace tendril
