#pragma once

namespace corvane {

// Puts the broken-pipe signal back to its default action and unblocks it,
// whatever the parent process left behind, so that a write to a pipe whose
// reader has gone ends the process by that signal (as a pager quitting
// early expects). Call it first thing in main.
void restoreBrokenPipeSignal();

}  // namespace corvane
