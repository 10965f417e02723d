#pragma once
#include <ostream>

#include "text/error.h"

namespace corvane {

// Lets a failed expectation show an error, or an optional one, by its message.
inline void PrintTo(const Error& error, std::ostream* out) {
  *out << "Error(\"" << error.message() << "\")";
}

}  // namespace corvane
