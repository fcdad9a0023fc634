/*
 * Maps errno values to the engine's few error codes and those codes to short English texts.
 * NOT_REGULAR and TOO_LARGE have no errno here; the code that reads files returns them itself.
 */
#include "engine/os/FileError.h"

#include <cerrno>

namespace zk {

const char* file_error_text(FileError e) {
    switch (e) {
        case FileError::OK: return "ok";
        case FileError::NOT_FOUND: return "not found";
        case FileError::ACCESS_DENIED: return "access denied";
        case FileError::ALREADY_EXISTS: return "already exists";
        case FileError::NOT_A_DIRECTORY: return "not a directory";
        case FileError::NO_SPACE: return "no space left";
        case FileError::IO: return "input/output error";
        case FileError::NOT_REGULAR: return "not a regular file";
        case FileError::TOO_LARGE: return "too large";
    }
    // Reached only by a value outside the enum, as the switch names every code.
    return "unknown error";
}

FileError file_error_from_errno(int err) {
    switch (err) {
        case 0: return FileError::OK;
        case ENOENT: return FileError::NOT_FOUND;
        case EACCES:
        case EPERM:
        // A read-only file system counts as denied access.
        case EROFS: return FileError::ACCESS_DENIED;
        case EEXIST: return FileError::ALREADY_EXISTS;
        case ENOTDIR: return FileError::NOT_A_DIRECTORY;
        case ENOSPC:
        case EDQUOT: return FileError::NO_SPACE;
        // Anything not listed becomes IO, so the exact cause is lost unless the caller keeps the
        // errno.
        default: return FileError::IO;
    }
}

}  // namespace zk
