#pragma once
#include <string>
#include <string_view>

namespace corvane {

// The C library's text for an error number, first letter lower-cased
// ("no such file or directory").
std::string osErrorDescription(int errorNumber);

// "OPERATION PATH: description", the form every file error is shown in
// ("open dblp.xml: no such file or directory").
std::string osErrorText(std::string_view operation, std::string_view path, int errorNumber);

}  // namespace corvane
