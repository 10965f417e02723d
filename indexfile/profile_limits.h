#pragma once
#include <cstdint>

namespace corvane {

// The two deliverables read index files with two different limits. They
// are part of what each deliverable accepts, so a file that one of them
// refuses must be refused the same way here.
#if CORVANE_PROFILE_MACOS
// Most names allowed in one co-author list.
inline constexpr std::uint64_t kMaxListNames = 67'108'864;
// The length of an array descriptor must fit this type.
using ArrayLength = std::int64_t;
#else
inline constexpr std::uint64_t kMaxListNames = 134'217'728;
using ArrayLength = std::int32_t;
#endif

}  // namespace corvane
