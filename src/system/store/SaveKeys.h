#pragma once

#include "runtime/services/Storage.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vellmoor {

// The save keys of the game, by the type they hold. Each enumerator is named as its key is stored.

enum class IntKey {
    ini,                // 0 or absent: no game stored yet; 1 after the first-run values
    review_flg,         // store-review request: 0 not due, 1 due, 2 done
    tutorial_flg,       // tutorial progress 0..2
    fukkou_lv,          // restoration level 1..16, 17 once the town is whole
    max_machi_page,     // scenery page 1..5, written at the first run only
    skill_lv_energy,    // cheese-gift level, 1 up to its table's rows
    skill_lv_tap,       // touch-gift level
    skill_lv_esa,       // power-gift level
    skill_energy_timer, // milliseconds left of a running cheese gift, 0..10000
    skill_tap_timer,    // milliseconds left of a running touch gift, 0..30000
    gift_robo_flg,      // item that the gift robot carries: 0 none, 1 cheese, 2 touch, 3 power
    install,            // 1 once the install report reached the app server
    pushFlg,            // 1 once push registration was requested
    soundNg,            // 1 sound off
};

enum class DoubleKey {
    shoji_point,     // power held, 0 to 9.99999e77
    PlayTimer,       // wall clock of the first start, milliseconds
    douga_backTime,  // start of the video cool-down, milliseconds on the model clock
    timer,           // model clock of the last saved running state
    back_login_time, // model clock of the last counted login
    charge_point,    // power already injected into the current restoration level
    lastAppData,     // wall clock of the last pause or exit, whole seconds since the epoch: wider than 32 bits
};

enum class IntVectorKey {
    lv,           // 16 slots: machine level 0..2000 of machines 1..15
    kaihouFlg,    // 16 slots: 1 once machine 1..15 is unlocked
    fukkou_bonus, // 4 slots: town-bonus levels, [1] gifts, [2] production, [3] taps, each 1 up to its list's lines
    tassei_bonus, // at least 11 slots: claimed level of achievement categories 1..10
    skill_stock,  // the gift bag, any length: item numbers 1..3, drawn from the end
};

enum class DoubleVectorKey {
    tassei_cnt, // at least 11 slots: progress counters of achievement categories 1..10
};

/// Upper bounds that the balance tables give, known once the model has built them. A length of 0 is not known yet,
/// and leaves that bound open.
struct TableLengths {
    /// Rows of the gift tables, by skill number: [1] power, [2] cheese, [3] touch.
    std::array<int, 4> giftLevels{};
    /// Lines of the town-bonus lists: [1] gifts, [2] production, [3] taps.
    std::array<int, 4> townBonusLevels{};
    /// Number of levels of achievement categories 1..10.
    std::array<int, 11> achievementLevels{};
};

/// The one place that names and types the save keys: each key's name, type, first-run value and valid range, with
/// typed access to the store's data. No stored value, however damaged, reads as something that the game cannot
/// use: a missing or ill-typed number reads as 0, a value out of range as the nearest valid one, and a missing or
/// ill-shaped vector is replaced by its first-run value. Numbers convert as the game converts them everywhere: an
/// integer read of a double truncates toward zero and keeps the low 32 bits, and NaN reads as 0.
class SaveKeys {
public:
    static constexpr double maxPower = 9.99999e77;

    explicit SaveKeys(StoredObject& data) : data(data) {}

    [[nodiscard]] static std::string_view name(IntKey key);
    [[nodiscard]] static std::string_view name(DoubleKey key);
    [[nodiscard]] static std::string_view name(IntVectorKey key);
    [[nodiscard]] static std::string_view name(DoubleVectorKey key);

    /// A stored number read as an integer, as every integer read of the game converts: a double is truncated toward
    /// zero and keeps its low 32 bits; NaN, infinities, other kinds and nothing read as 0.
    [[nodiscard]] static int toInt(const StoredValue* value);

    /// The stored value, brought into the key's range; 0 when absent or not a number.
    [[nodiscard]] int get(IntKey key) const;
    [[nodiscard]] double get(DoubleKey key) const;
    void set(IntKey key, int value);
    void set(DoubleKey key, double value);

    /// The live vector, which the next flush writes: change it in place. Its shape and range are mended on every
    /// call, in place. The reference stays valid for the store's life.
    [[nodiscard]] std::vector<std::int32_t>& vector(IntVectorKey key);
    [[nodiscard]] std::vector<double>& vector(DoubleVectorKey key);
    /// Replaces the live vector's content; holders of the vector see the new content.
    void set(IntVectorKey key, std::vector<std::int32_t> values);
    void set(DoubleVectorKey key, std::vector<double> values);

    /// Whether the key is stored at all, whatever its value.
    [[nodiscard]] bool contains(IntKey key) const;
    [[nodiscard]] bool contains(DoubleKey key) const;

    /// Writes the first-run values of a new game over whatever is stored. `clock` is the model clock at the start,
    /// milliseconds since the epoch. `install`, `lastAppData`, `pushFlg` and `soundNg` are left as they are.
    void writeFirstRun(double clock);

    /// Narrows the ranges that depend on the balance tables, and mends the live vectors at once.
    void limit(const TableLengths& lengths);

private:
    StoredObject& data;
    TableLengths lengths;
};

} // namespace vellmoor
