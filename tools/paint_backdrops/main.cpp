// Paints the textured backdrop's eight images into assets/art/fondos/ (or the folder given):
// paint_backdrops [folder]. The test suite paints them again and compares.
#include "BackdropPainter.h"

#include "core/GameIdentity.h"
#include "engine/os/OS.h"
#include "race/backdrop/TexturedBackdrop.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    zk::GameIdentity::install();
    zk::OS::set_cmdline(argc, argv);
    const std::string folder = zk::OS::user_args().empty()
                                   ? zk::OS::resource_path(std::string(zk::TexturedBackdrop::ART_DIR))
                                   : zk::OS::user_args().front();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const std::string_view name : zk::BackdropPainter::names()) {
        const std::string path = (std::filesystem::path(folder) / (std::string(name) + ".png")).string();
        std::string error;
        if (!zk::BackdropPainter::paint(name).save_png(path, &error)) {
            std::fprintf(stderr, "paint_backdrops: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
