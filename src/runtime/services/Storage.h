#pragma once

#include "runtime/services/Clock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellmoor {

/// One value of a stored object: nothing (null), a 32-bit integer, a double, a text, a vector of integers or of
/// doubles, or a list of further values. Integers and doubles stay apart, so 3 and 3.0 read back as they were written.
struct StoredValue {
    using List = std::vector<StoredValue>;
    using Kind = std::variant<std::monostate, std::int32_t, double, std::string, std::vector<std::int32_t>,
                              std::vector<double>, List>;

    Kind kind;

    StoredValue() = default;
    StoredValue(std::int32_t value) : kind(value) {}
    StoredValue(double value) : kind(value) {}
    StoredValue(std::string value) : kind(std::move(value)) {}
    StoredValue(const char* value) : kind(std::string(value)) {}
    StoredValue(std::vector<std::int32_t> value) : kind(std::move(value)) {}
    StoredValue(std::vector<double> value) : kind(std::move(value)) {}
    StoredValue(List value) : kind(std::move(value)) {}

    template <class T>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<T>(kind);
    }
    template <class T>
    [[nodiscard]] T* as() {
        return std::get_if<T>(&kind);
    }
    template <class T>
    [[nodiscard]] const T* as() const {
        return std::get_if<T>(&kind);
    }

    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

/// A named key/value object, as stored in a file or a local object. Keys are kept in order, so that one object always
/// encodes to the same bytes.
using StoredObject = std::map<std::string, StoredValue, std::less<>>;

/// Why an object could not be read.
enum class ReadFailure {
    None,
    EndOfData,   // the data stops before the object is whole
    InputOutput, // the system could not read the file
    Damaged,     // the bytes are not an object this storage wrote, or fail their checksum
    NotFound,
};

struct ObjectRead {
    StoredObject object;
    ReadFailure failure = ReadFailure::None;

    [[nodiscard]] bool ok() const { return failure == ReadFailure::None; }
};

/// How a write ended. A write that fails leaves the file as it was before: it is replaced whole or not at all.
enum class WriteOutcome {
    Written,
    Failed,      // the data could not be written
    CloseFailed, // the data was written but could not be made durable: the storage itself is failing
};

/// How a local object's persist ended.
enum class PersistOutcome { Persisted, Pending, Failed };

/// A named key/value object that the platform keeps for the app and encodes itself. Its `data` is live: change it in
/// place and persist.
class LocalObject {
public:
    virtual ~LocalObject() = default;

    [[nodiscard]] virtual StoredObject& data() = 0;
    /// The size of its encoded content in bytes; 0 when it holds no key.
    [[nodiscard]] virtual std::size_t size() const = 0;
    virtual void clear() = 0;
    /// Writes `data` durably, replacing what was persisted before whole or not at all.
    [[nodiscard]] virtual PersistOutcome persist() = 0;
};

/// The app's private storage: files of one folder, and named local objects. Names are plain file names (letters,
/// digits, '_', '-', '.'; never "." or ".."); any other name fails.
class Storage {
public:
    virtual ~Storage() = default;

    [[nodiscard]] virtual bool exists(std::string_view name) const = 0;
    /// Milliseconds since the epoch; nothing when the file is missing or its date cannot be read.
    [[nodiscard]] virtual std::optional<Milliseconds> modified(std::string_view name) const = 0;
    /// True when the file is gone afterwards.
    virtual bool remove(std::string_view name) = 0;

    /// Reads a file that `writeObject` wrote.
    [[nodiscard]] virtual ObjectRead readObject(std::string_view name) = 0;
    [[nodiscard]] virtual WriteOutcome writeObject(std::string_view name, const StoredObject& object) = 0;
    /// Writes raw bytes, such as a 32-bit integer most significant byte first.
    [[nodiscard]] virtual WriteOutcome writeBytes(std::string_view name, std::string_view bytes) = 0;

    /// The local object of that name, the same one for every call; nothing when the platform raises an error while
    /// opening it. A local object whose stored content is damaged opens empty.
    [[nodiscard]] virtual LocalObject* local(std::string_view name) = 0;
};

} // namespace vellmoor
