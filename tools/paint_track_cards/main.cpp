// Paints the card picture of every track that names one (its card_image, under the game's
// resources, or under the folder given): paint_track_cards [folder]. The test suite paints them
// again and compares.
#include "TrackCardPainter.h"

#include "core/GameIdentity.h"
#include "data/TrackData.h"
#include "engine/os/OS.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    zk::GameIdentity::install();
    zk::OS::set_cmdline(argc, argv);
    const std::string folder = zk::OS::user_args().empty() ? "" : zk::OS::user_args().front();
    for (const auto& track : zk::GameData::track_list()) {
        if (track->card_image.empty()) continue;
        const std::filesystem::path relative(track->card_image);
        const std::string path = folder.empty() ? zk::OS::resource_path(track->card_image)
                                                : (std::filesystem::path(folder) / relative.filename()).string();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::string error;
        if (!zk::TrackCardPainter::paint(*track, zk::GameData::terrains()).save_png(path, &error)) {
            std::fprintf(stderr, "paint_track_cards: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
