// Writes the built-in catalogue as the content files GameData loads: one file per record, named
// after its id, in the folder of its kind. The content generator tool runs it.
#pragma once

#include <string>

namespace zk {

class ContentWriter {
public:
    struct Result {
        bool ok = true;
        std::string error;
        int files = 0;
    };

    // `root` gets the folders "vehicles", "terrains", "tracks" and "upgrades".
    static Result write_catalogue(const std::string& root);
};

}  // namespace zk
