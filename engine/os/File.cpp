/*
 * Owns one POSIX file descriptor, with -1 standing for closed. A failed system call goes through
 * fail, which keeps the raw errno for last_errno and returns the matching FileError. Calls on a
 * closed file return IO and leave the stored errno as it was.
 */
#include "engine/os/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {

File::~File() { close(); }

// The source gives up the descriptor; otherwise its destructor would close the file under the new
// owner.
File::File(File&& other) noexcept : _fd(other._fd), _last_errno(other._last_errno) { other._fd = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        _fd = other._fd;
        _last_errno = other._last_errno;
        other._fd = -1;
    }
    return *this;
}

FileError File::fail(int err) {
    _last_errno = err;
    return file_error_from_errno(err);
}

FileError File::open(const std::string& path, Mode mode) {
    // The old file is closed first, so after a failed open the object holds no file at all.
    close();
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::READ: flags |= O_RDONLY; break;
        case Mode::READ_NO_WAIT: flags |= O_RDONLY | O_NONBLOCK; break;
        case Mode::WRITE_TRUNCATE: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case Mode::APPEND: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
        case Mode::READ_WRITE: flags |= O_RDWR | O_CREAT; break;
    }
    _fd = ::open(path.c_str(), flags, 0644);
    if (_fd < 0) return fail(errno);
    _last_errno = 0;
    return FileError::OK;
}

FileError File::write(std::string_view bytes) {
    if (_fd < 0) return FileError::IO;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // The system may take fewer bytes than asked, so the loop goes on from where it stopped. After
    // an error, part of the bytes may already be in the file.
    while (left > 0) {
        const ssize_t n = ::write(_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return FileError::OK;
}

FileError File::read_all(std::string& out, std::size_t max_bytes) {
    out.clear();
    if (_fd < 0) return FileError::IO;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(_fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        // out never exceeds max_bytes, so the subtraction cannot wrap, whereas a sum could with
        // SIZE_MAX. With a cap of 10 and 8 bytes read, a chunk of 3 is too large.
        if (static_cast<std::size_t>(n) > max_bytes - out.size()) {
            out.clear();
            return FileError::TOO_LARGE;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return FileError::OK;
}

FileError File::seek_end() {
    if (_fd < 0) return FileError::IO;
    if (::lseek(_fd, 0, SEEK_END) < 0) return fail(errno);
    return FileError::OK;
}

std::int64_t File::size() const {
    struct stat st {};
    if (_fd < 0 || ::fstat(_fd, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool File::is_regular() const {
    struct stat st {};
    return _fd >= 0 && ::fstat(_fd, &st) == 0 && S_ISREG(st.st_mode);
}

FileError File::flush() { return _fd < 0 ? FileError::IO : FileError::OK; }

FileError File::sync() {
    if (_fd < 0) return FileError::IO;
    if (::fsync(_fd) != 0) return fail(errno);
    return FileError::OK;
}

void File::close() {
    if (_fd >= 0) {
        ::close(_fd);
        // Makes a second close do nothing, rather than close a number the system has since given
        // to another file.
        _fd = -1;
    }
}

}  // namespace zk
