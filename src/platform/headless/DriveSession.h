#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace vellmoor {

class Harness;

/// The line protocol of vellmoor-drive: one command a line, one JSON object for each, `{"ok":true, ...}` or
/// `{"ok":false,"error":"..."}`. A failed command leaves the session as it was and ready for the next.
class DriveSession {
public:
    explicit DriveSession(Harness& harness) : harness(harness) {}

    /// Nothing for a blank line.
    [[nodiscard]] std::optional<nlohmann::json> answer(std::string_view line);

private:
    [[nodiscard]] nlohmann::json run(std::string_view command, std::string_view arguments);

    Harness& harness;
};

} // namespace vellmoor
