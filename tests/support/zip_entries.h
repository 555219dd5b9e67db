/*
 * Starts at the end-of-central-directory record and walks as many central-directory headers as it
 * counts, from the offset it gives. Each header leads to a local header and from there to the
 * entry's data. Stored data is copied, and deflated data is inflated into a map keyed by name. A
 * signature or offset that fails its check, any other method, or a failed inflation makes the
 * whole read yield nothing.
 */
#pragma once

// A reader of the zip files that a workbook writer makes: each entry stored
// or deflated, found through the central directory. Enough for a test to
// read a workbook's XML parts.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <zlib.h>

namespace unitfund::testing_support {

namespace zip_detail {

// Reads `size` bytes at `at`, starting from the last one, as a little-endian number: the bytes
// 0x34 0x12 give 0x1234.
inline std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

inline std::optional<std::string> inflated(std::string_view data, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // A negative window size makes zlib read raw deflate data with no header or checksum, which is
    // how a zip entry holds it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The entry must end its stream and fill exactly the size the central directory states. Output
    // that is too long stops at avail_out without Z_STREAM_END.
    if (status != Z_STREAM_END || stream.total_out != size)
        return std::nullopt;
    return out;
}

} // namespace zip_detail

// Every entry's name and content, or nothing when the bytes are not such a
// zip file.
inline std::optional<std::map<std::string, std::string>> zip_entries(std::string_view bytes) {
    using zip_detail::little_endian;
    // The last signature is taken. The fixed record is 22 bytes long.
    const std::size_t end = bytes.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string_view::npos || end + 22 > bytes.size())
        return std::nullopt;
    // Offset 10 holds the total entry count, and offset 16 the central directory's start.
    const std::uint32_t count = little_endian(bytes, end + 10, 2);
    std::size_t at = little_endian(bytes, end + 16, 4);
    std::map<std::string, std::string> entries;
    for (std::uint32_t e = 0; e < count; ++e) {
        if (at + 46 > bytes.size() || bytes.substr(at, 4) != std::string_view("PK\x01\x02", 4))
            return std::nullopt;
        // Central-header fields: method at 10, packed and unpacked sizes at 20 and 24, name, extra
        // and comment lengths at 28 to 32, and the local header's offset at 42.
        const std::uint32_t method = little_endian(bytes, at + 10, 2);
        const std::uint32_t packed = little_endian(bytes, at + 20, 4);
        const std::uint32_t size = little_endian(bytes, at + 24, 4);
        const std::uint32_t name_length = little_endian(bytes, at + 28, 2);
        const std::uint32_t extra = little_endian(bytes, at + 30, 2);
        const std::uint32_t comment = little_endian(bytes, at + 32, 2);
        const std::uint32_t local = little_endian(bytes, at + 42, 4);
        const std::string name(bytes.substr(at + 46, name_length));
        if (local + 30 > bytes.size())
            return std::nullopt;
        // Past the local header's 30 fixed bytes come its own name and extra field, with lengths
        // at 26 and 28.
        const std::size_t data =
            local + 30 + little_endian(bytes, local + 26, 2) + little_endian(bytes, local + 28, 2);
        if (data + packed > bytes.size())
            return std::nullopt;
        const std::string_view content = bytes.substr(data, packed);
        if (method == 0) {
            // A name given twice keeps the later entry's content.
            entries[name] = std::string(content);
        } else if (method == 8) {
            std::optional<std::string> out = zip_detail::inflated(content, size);
            if (!out)
                return std::nullopt;
            entries[name] = std::move(*out);
        } else {
            return std::nullopt;
        }
        // The next header follows the 46 fixed bytes and three variable fields.
        at += 46 + name_length + extra + comment;
    }
    return entries;
}

} // namespace unitfund::testing_support
