#pragma once
// Why a print job was abandoned: the step that failed and, when the system said
// more, its own text on a second line. Never leaves the library.
#include <stdexcept>
#include <string>

namespace receipt {

class PrintError : public std::runtime_error {
public:
    PrintError(const std::string& message, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? message : message.empty() ? detail : message + "\n" + detail)
    {
    }
};

} // namespace receipt
