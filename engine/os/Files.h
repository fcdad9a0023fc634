// Whole-file and folder operations on the local file system.
#pragma once

#include "engine/os/FileError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Files {
public:
    static FileError read_text(const std::string& path, std::string& out);
    // The text of a regular file of at most max_bytes, never waiting on a pipe or device:
    // NOT_REGULAR for anything but a regular file (a link is followed), TOO_LARGE above the cap.
    static FileError read_regular(const std::string& path, std::size_t max_bytes, std::string& out);
    // With durable set, the bytes are synced to disk before this returns.
    static FileError write_text(const std::string& path, std::string_view text, bool durable = false);
    // Atomically replaces `to` with `from`; with durable set, the folder entry is synced too.
    static FileError rename_replace(const std::string& from, const std::string& to, bool durable = false);
    static FileError remove(const std::string& path);
    static FileError make_dirs(const std::string& path);
    static FileError sync_dir(const std::string& dir);
    // Names of the entries of a folder (files and folders), sorted; a missing folder is NOT_FOUND.
    static FileError list_dir(const std::string& path, std::vector<std::string>& names);

    static bool exists(const std::string& path);
    static bool is_file(const std::string& path);
    static bool is_dir(const std::string& path);
    static std::int64_t size(const std::string& path);  // -1 when missing
    static std::string parent_dir(const std::string& path);
    static std::string join(std::string_view a, std::string_view b);
};

}  // namespace zk
