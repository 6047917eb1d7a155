#include "foundation/clsMyCRC32.h"

#include "platform/runtime/Variant.h"

namespace pd {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::uint32_t computeEntry(std::uint32_t n) {
    std::uint32_t r = n;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1u) ? (r >> 1) ^ kPolynomial : (r >> 1);
    return r;
}

constexpr std::array<std::uint32_t, 256> buildTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) t[n] = computeEntry(n);
    return t;
}

constexpr std::array<std::uint32_t, 256> kTable = buildTable();

static_assert(kTable[1] == 0x77073096u);
static_assert(kTable[255] == 0x2D02EF8Du);

// The final complement, handed back as a signed value with the same bits.
std::int32_t crc32End(std::uint32_t reg) {
    return static_cast<std::int32_t>(~reg);
}

}  // namespace

clsMyCRC32::clsMyCRC32() : m_table(kTable) {}

std::uint32_t clsMyCRC32::tableEntry(int n) {
    return kTable[static_cast<std::size_t>(n) & 0xFFu];
}

std::int32_t clsMyCRC32::GetCRC32(const QString& text) const {
    std::uint32_t reg = 0xFFFFFFFFu;
    // The first character never enters the value: certificate keys have always
    // been computed from the second character on.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const std::uint8_t byte = vb::ansiCode(text.at(i));
        reg = m_table[(reg ^ byte) & 0xFFu] ^ (reg >> 8);
    }
    return crc32End(reg);
}

}  // namespace pd
