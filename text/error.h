#pragma once
#include <string>
#include <utility>
#include <variant>

namespace corvane {

// Why a step failed, in the words the user will read. Every layer hands its
// failures up as values of this one type, in a return value or, for a
// stream that keeps failing once it has failed, through an error() of its
// own. Only the front end reports an error and decides how the run ends.
class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A value, or the error that kept it from being made. A step that makes no
// value returns std::optional<Error> instead: empty when it succeeded.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : outcome_(std::in_place_index<1>, std::move(error)) {}

  explicit operator bool() const { return outcome_.index() == 0; }
  T& operator*() { return std::get<0>(outcome_); }
  const T& operator*() const { return std::get<0>(outcome_); }
  T* operator->() { return &std::get<0>(outcome_); }
  const T* operator->() const { return &std::get<0>(outcome_); }
  const Error& error() const { return std::get<1>(outcome_); }

 private:
  std::variant<T, Error> outcome_;
};

}  // namespace corvane
