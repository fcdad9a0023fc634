// Content generator: writes the built-in catalogue (ContentDefs) into the content folders that
// the game loads. Run it after changing the catalogue and commit what it writes; a test fails
// while the committed files differ from its output.
//
//   generate_content [content_root]     default: the source tree's data folder
#include "core/GameIdentity.h"
#include "data/catalogue/ContentWriter.h"
#include "engine/os/Files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    zk::GameIdentity::install();
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [content_root]\n", argv[0]);
        return 2;
    }
    const std::string root = argc == 2 ? std::string(argv[1]) : zk::Files::join(ZK_SOURCE_DIR, "data");
    const zk::ContentWriter::Result result = zk::ContentWriter::write_catalogue(root);
    if (!result.ok) {
        std::fprintf(stderr, "generate_content: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("generate_content: wrote %d content files to %s\n", result.files, root.c_str());
    return 0;
}
