// Layer check: fails, naming file, line and include, when the source tree's includes break the
// layer table of the architecture notes, or when the engine names the product.
//
//   layer_check <tree_root> <product_name>
#include "tools/layer_check/LayerCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <tree_root> <product_name>\n", argv[0]);
        return 2;
    }
    zk::LayerCheck check(argv[1], argv[2]);
    if (check.run()) {
        std::printf("layer_check: every include runs downward\n");
        return 0;
    }
    std::fputs(check.report().c_str(), stderr);
    std::fprintf(stderr, "layer_check: %zu finding(s)\n", check.findings().size());
    return 1;
}
