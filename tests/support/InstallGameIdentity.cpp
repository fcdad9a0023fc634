// The test and benchmark binaries are programs of the game: each hands the game's identity to
// the platform layer before anything reads a folder.
#include "core/GameIdentity.h"

namespace {

const bool installed = [] {
    zk::GameIdentity::install();
    return true;
}();

}  // namespace
