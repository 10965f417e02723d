#pragma once
#include "html/named_references.h"

namespace corvane {

// The whole generated table of named references, for tests that walk every
// row; the program itself only looks keys up.
inline constexpr NamedReference kNamedReferenceRows[] = {
#include "html/generated/html_entities.inc"
};

}  // namespace corvane
