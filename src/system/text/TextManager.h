#pragma once

#include "system/text/TextLoader.h"

#include <map>
#include <string>

namespace vellmoor {

class Device;

/// The shipped text tables, by file name, from start-up until the model has built its tables from them.
class TextManager {
public:
    explicit TextManager(const Device& device) : device(device) {}

    /// Reads the table at once and files it under its name, in place of any earlier one of that name.
    void addFile(const std::string& fileName);

    /// The table's text: "" for a table not read (or not added) and after `clearAllText`.
    [[nodiscard]] const std::string& getLoadText(const std::string& fileName) const;
    /// Whether the table was added and read.
    [[nodiscard]] bool isLoaded(const std::string& fileName) const;

    /// Lets the texts go; every later `getLoadText` answers "".
    void clearAllText();

private:
    const Device& device;
    std::map<std::string, TextLoader, std::less<>> textLoaderArr;
};

} // namespace vellmoor
