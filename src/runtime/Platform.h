#pragma once

namespace vellmoor {

class Audio;
class Clock;
class Device;
class Extensions;
class Notifications;
class Http;
class Storage;
class VideoPackage;
class WebViews;

/// The services that a host gives the app. They outlive it.
struct Platform {
    Clock& clock;
    Device& device;
    Audio& audio;
    Http& http;
    Storage& storage;
    /// The device's native extensions; none on a device that has none.
    Extensions* extensions = nullptr;
    /// The rewarded-video package; none on a device without one.
    VideoPackage* videos = nullptr;
    /// Remote notifications; none on a device without them.
    Notifications* notifications = nullptr;
    /// Embedded web views; none on a device without them.
    WebViews* webViews = nullptr;
};

} // namespace vellmoor
