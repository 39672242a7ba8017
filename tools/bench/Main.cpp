#include "BudgetReports.h"
#include "Harness.h"

#include <string_view>

int main(int argc, char** argv) {
    // The bench starts itself again for each measure that must begin in a process of its own.
    if (argc >= 3 && std::string_view(argv[1]) == "--budget-child")
        return vellmoor::bench::runBudgetChild(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return vellmoor::bench::runAll(argc, argv);
}
