#include "support/ProcessUserDir.h"

namespace {

// Built during static initialisation, before gtest's main, and removed at exit.
const zk::test::ProcessUserDir process_user_dir;

}  // namespace
