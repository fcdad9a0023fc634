#include "tests/support/ProcessUserDir.h"

namespace {

// Built during static initialisation, before the benchmark's main, and removed at exit.
const zk::test::ProcessUserDir process_user_dir;

}  // namespace
