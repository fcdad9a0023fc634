// Error codes of file operations.
#pragma once

namespace zk {

enum class FileError {
    OK,
    NOT_FOUND,
    ACCESS_DENIED,
    ALREADY_EXISTS,
    NOT_A_DIRECTORY,
    NO_SPACE,
    IO,
    NOT_REGULAR,  // a folder, pipe, device or socket where a file was expected
    TOO_LARGE,    // above the size the reader accepts
};

const char* file_error_text(FileError e);
FileError file_error_from_errno(int err);

}  // namespace zk
