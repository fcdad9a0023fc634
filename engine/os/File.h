// An open file handle with explicit flush and sync, for logs and crash-safe saves.
#pragma once

#include "engine/os/FileError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

class File {
public:
    // READ_NO_WAIT opens a pipe or device at once instead of waiting for a writer, so that
    // is_regular can turn it away.
    enum class Mode { READ, READ_NO_WAIT, WRITE_TRUNCATE, APPEND, READ_WRITE };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    FileError open(const std::string& path, Mode mode);
    bool is_open() const { return _fd >= 0; }
    int last_errno() const { return _last_errno; }

    FileError write(std::string_view bytes);
    // TOO_LARGE, with `out` cleared, when the rest of the file holds more than max_bytes.
    FileError read_all(std::string& out, std::size_t max_bytes = SIZE_MAX);
    FileError seek_end();
    std::int64_t size() const;
    bool is_regular() const;
    // Hands buffered bytes to the OS; writes here are unbuffered, so this is the sync point's cheap half.
    FileError flush();
    // Makes the bytes durable on the disk.
    FileError sync();
    void close();

private:
    FileError fail(int err);

    int _fd = -1;
    int _last_errno = 0;
};

}  // namespace zk
