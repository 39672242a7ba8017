#pragma once

#include <functional>
#include <memory>

namespace vellmoor {

struct Platform;
class Stage;

/// One launch of the game, as a host runs it. Destroying it drops the app without any further event,
/// and a host may then launch another on the same platform.
class App {
public:
    virtual ~App() = default;
};

/// Builds the app on a stage that the host has made. The host calls `Stage::settle` after it returns.
using AppFactory = std::function<std::unique_ptr<App>(Platform&, Stage&)>;

} // namespace vellmoor
