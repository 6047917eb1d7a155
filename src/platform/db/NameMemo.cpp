#include "platform/db/NameMemo.h"

#include <array>
#include <atomic>
#include <cstring>

namespace pd::db::detail {

namespace {

constexpr qsizetype kLongestName = 46;
constexpr size_t kSlots = 4096;

struct Slot {
    std::uint64_t serial = 0;   // 0: empty
    int index = -1;
    unsigned char size = 0;
    char name[kLongestName];
};

std::array<Slot, kSlots>& memoSlots() {
    thread_local std::array<Slot, kSlots> memo{};
    return memo;
}

// The slot of a name: by where the text is held (a caller's literal stays put)
// and the table, so the usual question costs no hashing of the text.
size_t slotOf(std::uint64_t serial, QLatin1String name) {
    const auto where = reinterpret_cast<std::uintptr_t>(name.data());
    const std::uint64_t h = (static_cast<std::uint64_t>(where) ^ (serial * 0x9E3779B97F4A7C15ull) ^
                             static_cast<std::uint64_t>(name.size())) *
                            0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h >> 52) % kSlots;
}

}  // namespace

std::uint64_t newNameTableSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

int recalledIndex(std::uint64_t serial, QLatin1String name) {
    if (serial == 0 || name.size() > kLongestName) return kNotRemembered;
    const Slot& s = memoSlots()[slotOf(serial, name)];
    // The text itself is compared: the same place may hold another name later.
    if (s.serial != serial || s.size != name.size() || std::memcmp(s.name, name.data(), size_t(name.size())) != 0)
        return kNotRemembered;
    return s.index;
}

void rememberIndex(std::uint64_t serial, QLatin1String name, int index) {
    if (serial == 0 || name.size() > kLongestName) return;
    Slot& s = memoSlots()[slotOf(serial, name)];
    s.serial = serial;
    s.index = index;
    s.size = static_cast<unsigned char>(name.size());
    std::memcpy(s.name, name.data(), size_t(name.size()));
}

}  // namespace pd::db::detail
