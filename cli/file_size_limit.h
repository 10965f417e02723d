#pragma once

namespace corvane {

// Ignores the signal the kernel sends when a write would pass the caller's
// file-size limit, so that such a write fails with "file too large" like any
// other refused write: the index build then reports it and ends with status
// 1, and a report line that cannot be written is skipped, instead of the
// process dying silently in the middle of a file. Call it first thing in main.
void ignoreFileSizeLimitSignal();

}  // namespace corvane
