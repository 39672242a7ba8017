/*
 * Keeps one loader per file name and answers lookups from that map, with a shared empty string for
 * names it does not hold.
 */
#include "system/text/TextManager.h"

namespace vellmoor {

void TextManager::addFile(const std::string& fileName) {
    textLoaderArr.insert_or_assign(fileName, TextLoader(device, fileName));
}

const std::string& TextManager::getLoadText(const std::string& fileName) const {
    static const std::string none;
    const auto found = textLoaderArr.find(fileName);
    return found == textLoaderArr.end() ? none : found->second.getText();
}

bool TextManager::isLoaded(const std::string& fileName) const {
    const auto found = textLoaderArr.find(fileName);
    return found != textLoaderArr.end() && found->second.loaded();
}

void TextManager::clearAllText() {
    // The loaders stay in the map, so `isLoaded` still answers true after this.
    for (auto& [name, loader] : textLoaderArr) loader.clearText();
}

} // namespace vellmoor
