#pragma once
// A map from byte strings to whole numbers for the many short keys of one
// pass over a large file (the ASCII import's record keys, directory answers
// and LEAs written).

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pd {

// A map from byte strings to whole numbers that keeps every key in one
// growing block of bytes and its slots in one open-addressed table: adding a
// key allocates nothing of its own, and two keys are the same only when all
// their bytes are (the hash only finds the slot).
class KeyBytesMap {
public:
    // The value kept under key, or nullptr; the pointer holds until the next
    // tryEmplace or clear.
    const std::int32_t* find(QByteArrayView key) const {
        if (m_slots.empty()) return nullptr;
        const std::uint32_t h = hashOf(key);
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.at == 0) return nullptr;
            if (s.hash == h && keyAt(s) == key) return &s.value;
        }
    }
    // Keeps value under key unless a value is kept there already; returns the
    // value kept and whether it was added.
    std::pair<std::int32_t, bool> tryEmplace(QByteArrayView key, std::int32_t value) {
        if ((m_count + 1) * 4 > m_slots.size() * 3) grow();
        const std::uint32_t h = hashOf(key);
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.at == 0) {
                const std::uint32_t length = static_cast<std::uint32_t>(key.size());
                s.at = m_bytes.size() + 1;
                m_bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
                m_bytes.append(key.data(), static_cast<std::size_t>(key.size()));
                s.hash = h;
                s.value = value;
                ++m_count;
                return {value, true};
            }
            if (s.hash == h && keyAt(s) == key) return {s.value, false};
        }
    }
    std::size_t size() const { return m_count; }
    void clear() {
        m_slots.clear();
        m_bytes.clear();
        m_count = 0;
        m_mask = 0;
    }

private:
    struct Slot {
        std::uint64_t at = 0;  // where the key's length and bytes start in m_bytes, plus one; 0: a free slot
        std::uint32_t hash = 0;
        std::int32_t value = 0;
    };
    // The hash finds the slot: its low bits are the slot's number (the table
    // never grows past 2^32 slots), so growing needs no key hashed again.
    static std::uint32_t hashOf(QByteArrayView key) {
        const std::size_t h = std::hash<std::string_view>{}(std::string_view(key.data(), static_cast<std::size_t>(key.size())));
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    QByteArrayView keyAt(const Slot& s) const {
        std::uint32_t length = 0;
        std::memcpy(&length, m_bytes.data() + s.at - 1, sizeof length);
        return QByteArrayView(m_bytes.data() + s.at - 1 + sizeof length, length);
    }
    void grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (s.at == 0) continue;
            std::size_t i = s.hash & m_mask;
            while (m_slots[i].at != 0) i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }
    std::vector<Slot> m_slots;
    std::string m_bytes;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
};

}  // namespace pd
