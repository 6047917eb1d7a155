#pragma once
// CRC-32 of a text as certificate keys use it: the standard reflected CRC-32
// (polynomial 0xEDB88320, start all ones, final complement) over the
// Windows-1252 bytes of the text from its second character on, as a signed
// 32-bit value. A character outside the code page gives "?".

#include <QString>
#include <array>
#include <cstdint>

namespace pd {

class clsMyCRC32 {
public:
    clsMyCRC32();
    std::int32_t GetCRC32(const QString& text) const;
    static std::uint32_t tableEntry(int n);
private:
    std::array<std::uint32_t, 256> m_table{};
};

}  // namespace pd
