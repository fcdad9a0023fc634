// The system's output through SDL: the dummy driver is no device, and the disk driver, which
// writes what would be heard to a file, receives exactly what the mixer makes.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioStream.h"
#include "support/AudioDriverEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

TEST(AudioDevice, TheDummyDriverCountsAsNoDevice) {
    test::AudioDriverEnv env("dummy");
    std::string error;
    EXPECT_EQ(AudioDevice::open(&error), nullptr);
    EXPECT_NE(error.find("dummy"), std::string::npos) << error;
}

TEST(AudioDevice, TheDiskDriverRecordsWhatTheMixerMakes) {
    test::TempDir dir;
    const std::string file = dir.file("out.raw");
    test::AudioDriverEnv env("disk", file, "0");
    std::string error;
    std::unique_ptr<AudioDevice> device = AudioDevice::open(&error);
    if (!device) GTEST_SKIP() << "SDL has no disk driver here: " << error;
    EXPECT_EQ(device->driver(), "disk");
    auto mixer = std::make_shared<AudioMixer>(device->rate());
    auto player = std::make_unique<AudioPlayer>(mixer, "Master");
    player->set_stream(std::make_shared<const AudioStream>(std::vector<std::int16_t>(100, 16384), 22050, true));
    player->play();
    device->start(mixer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer->mixed_frames() < static_cast<std::uint64_t>(device->rate()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int channels = device->channels();
    device.reset();  // closes, so the file is complete

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    const std::size_t count = bytes.size() / sizeof(float);
    // The silence SDL plays before the start leads; every frame mixed follows it.
    const std::size_t mixed = static_cast<std::size_t>(mixer->mixed_frames()) * static_cast<std::size_t>(channels);
    ASSERT_GE(count, mixed);
    const std::size_t lead = count - mixed;
    for (std::size_t i = 0; i < lead; ++i) ASSERT_EQ(samples[i], 0.0f) << "silence before the mixer, sample " << i;
    for (std::size_t i = lead; i < count; ++i) ASSERT_EQ(samples[i], 0.5f) << "the mixer's level, sample " << i;
}

}  // namespace
}  // namespace zk
