#pragma once

#include <string>

namespace vellmoor {

class Device;

/// One shipped text table, read from the app's own files when it is made.
///
/// The text is kept with every line end turned into CR and with blanks and line ends cut from both ends of the whole
/// text; tabs and everything inside stay. A file that cannot be read leaves the loader unloaded, reading as "".
class TextLoader {
public:
    /// Reads "textfile/" followed by `fileName`.
    TextLoader(const Device& device, std::string fileName);

    /// "" until loaded, and again after `clearText`.
    [[nodiscard]] const std::string& getText() const;
    void clearText() { loadText.clear(); }

    [[nodiscard]] bool loaded() const { return loadFlg; }
    [[nodiscard]] const std::string& name() const { return fileName; }

    /// Line ends to CR, then the ends of the whole text trimmed of blanks, CR and LF.
    [[nodiscard]] static std::string normalise(std::string_view text);

private:
    std::string fileName;
    std::string loadText;
    bool loadFlg = false;
};

} // namespace vellmoor
