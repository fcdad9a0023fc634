/*
 * Works on whole files through a short-lived File, and on folders and paths through
 * std::filesystem and POSIX calls. Failures come back as FileError values, or as false or -1 from
 * the simple queries. For a save that survives a crash, write a second file with write_text and
 * then move it over the old one with rename_replace, both with durable set.
 */
#include "engine/os/Files.h"

#include "engine/os/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace zk {
namespace fs = std::filesystem;

FileError Files::read_text(const std::string& path, std::string& out) {
    File f;
    if (FileError e = f.open(path, File::Mode::READ); e != FileError::OK) return e;
    return f.read_all(out);
}

FileError Files::read_regular(const std::string& path, std::size_t max_bytes, std::string& out) {
    out.clear();
    File f;
    if (FileError e = f.open(path, File::Mode::READ_NO_WAIT); e != FileError::OK) return e;
    // Checked on the open descriptor, not on the path, so the file examined is the one that is
    // read.
    if (!f.is_regular()) return FileError::NOT_REGULAR;
    if (f.size() > static_cast<std::int64_t>(max_bytes)) return FileError::TOO_LARGE;
    return f.read_all(out, max_bytes);  // the file may still grow
}

FileError Files::write_text(const std::string& path, std::string_view text, bool durable) {
    File f;
    if (FileError e = f.open(path, File::Mode::WRITE_TRUNCATE); e != FileError::OK) return e;
    if (FileError e = f.write(text); e != FileError::OK) return e;
    return durable ? f.sync() : FileError::OK;
}

FileError Files::rename_replace(const std::string& from, const std::string& to, bool durable) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return file_error_from_errno(errno);
    // The new name is stored in the folder, not in the file, so it is the folder that has to be
    // synced.
    return durable ? sync_dir(parent_dir(to)) : FileError::OK;
}

FileError Files::remove(const std::string& path) {
    if (std::remove(path.c_str()) != 0) return file_error_from_errno(errno);
    return FileError::OK;
}

FileError Files::make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return file_error_from_errno(ec.value());
    // Confirms that the path really ended up as a folder, whatever stood there before.
    return is_dir(path) ? FileError::OK : FileError::NOT_A_DIRECTORY;
}

FileError Files::sync_dir(const std::string& dir) {
    // parent_dir of a bare name such as "save.txt" is empty, which means the current folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return file_error_from_errno(errno);
    const int rc = ::fsync(fd);
    // Kept before the close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    return rc == 0 ? FileError::OK : file_error_from_errno(err);
}

FileError Files::list_dir(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return file_error_from_errno(ec.value());
    for (const fs::directory_entry& entry : it) names.push_back(entry.path().filename().string());
    // The system lists entries in no particular order.
    std::sort(names.begin(), names.end());
    return FileError::OK;
}

bool Files::exists(const std::string& path) {
    // With an error code passed in, a failed lookup gives false instead of an exception.
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::is_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::is_dir(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::int64_t Files::size(const std::string& path) {
    std::error_code ec;
    const auto s = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(s);
}

std::string Files::parent_dir(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string Files::join(std::string_view a, std::string_view b) {
    // Purely textual, without a look at the disk: "a/b" and "../c" give "a/c". An absolute b
    // replaces a altogether.
    return (fs::path(a) / fs::path(b)).lexically_normal().string();
}

}  // namespace zk
