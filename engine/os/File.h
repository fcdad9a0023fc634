// An open file handle with explicit flush and sync, for logs and crash-safe saves.
#pragma once

#include "engine/os/FileError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

class File {
public:
    enum class Mode { READ, WRITE_TRUNCATE, APPEND, READ_WRITE };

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
    FileError read_all(std::string& out);
    FileError seek_end();
    std::int64_t size() const;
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
