#pragma once

#include "runtime/App.h"

namespace vellmoor {

/// The game that the programs run: the window and vellmoor-drive alike.
[[nodiscard]] GameEntry gameEntry();

} // namespace vellmoor
