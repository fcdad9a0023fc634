// Writes every synthesised sound of the game to a WAV file and prints what each measures:
// sound_report [folder] (default "sounds"). Exits with 1 when a file cannot be written or a
// sound clips.
#include "tools/sound_report/SoundFigures.h"
#include "tools/sound_report/WavFile.h"

#include "core/AudioManager.h"
#include "core/AudioSynth.h"
#include "core/GameIdentity.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

// Every sound the game makes, by the name it is stored under; music is made though switched off.
std::vector<std::pair<std::string, std::shared_ptr<const AudioStream>>> every_sound() {
    std::vector<std::pair<std::string, std::shared_ptr<const AudioStream>>> sounds;
    for (const std::string_view name : AudioManager::SFX_NAMES) sounds.emplace_back(std::string(name), AudioSynth::make(name));
    sounds.emplace_back(std::string(AudioManager::ENGINE), AudioSynth::engine_loop());
    sounds.emplace_back(std::string(AudioManager::ENGINE_HIGH), AudioSynth::engine_high_loop());
    sounds.emplace_back(std::string(AudioManager::DIRT), AudioSynth::dirt_loop());
    sounds.emplace_back(std::string(AudioManager::WIND), AudioSynth::wind_loop());
    sounds.emplace_back(std::string(AudioManager::MUSIC), AudioSynth::music_loop());
    return sounds;
}

int run(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<SoundFigures> rows;
    bool ok = true;
    for (const auto& [name, stream] : every_sound()) {
        std::string error;
        const std::string path = (std::filesystem::path(folder) / (name + ".wav")).string();
        if (!WavFile::write(path, *stream, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
        }
        rows.push_back(SoundFigures::measure(name, *stream));
        ok = ok && rows.back().clipped == 0;
    }
    std::printf("%s", SoundFigures::table(rows).c_str());
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    zk::GameIdentity::install();
    return zk::run(argc > 1 ? argv[1] : "sounds");
}
