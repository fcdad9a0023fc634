#include "core/GameIdentity.h"

#include "engine/os/OS.h"

namespace zk {

void GameIdentity::install() {
    OS::Identity id;
    id.name = NAME;
    id.version = ZK_VERSION;
    id.env_prefix = ENV_PREFIX;
    id.data_folder = DATA_FOLDER;
    id.resource_marker = RESOURCE_MARKER;
    // A build run from its build folder finds the source tree's files.
    id.resource_fallbacks = {ZK_SOURCE_DIR};
    OS::set_identity(std::move(id));
}

}  // namespace zk
