#pragma once

#include <string>
#include <vector>

namespace vellmoor::bench {

/// Runs one measure in this process, which the bench started for it, and prints its figures for the parent.
int runBudgetChild(const std::string& what, const std::vector<std::string>& arguments);

/// Measures and prints the launch, the scene builds, the memory held and the minimised window, each in processes of
/// their own. The exit code.
int reportBudgets();

} // namespace vellmoor::bench
