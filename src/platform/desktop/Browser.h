#pragma once

#include <string_view>

namespace vellmoor {

/// Whether an address may go to the system's browser: http or https, with a host, and nothing that a program
/// on the way could read as a second argument or a command.
[[nodiscard]] bool isBrowsableAddress(std::string_view address);

} // namespace vellmoor
