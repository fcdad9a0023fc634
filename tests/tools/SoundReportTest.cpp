// The sound report's parts: WAV files that read back sample for sample, a layout it does not
// know refused, and the figures of a sound measured right, clipping and seams included.
#include "tools/sound_report/SoundFigures.h"
#include "tools/sound_report/WavFile.h"

#include "core/AudioSynth.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zk {
namespace {

TEST(SoundReport, AWavFileReadsBackSampleForSampleAtItsRate) {
    test::TempDir dir;
    for (const char* name : {"click", "splash"}) {
        const auto stream = AudioSynth::make(name);
        const std::string path = dir.file(std::string(name) + ".wav");
        ASSERT_TRUE(WavFile::write(path, *stream));
        const std::optional<AudioStream> back = WavFile::read(path);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->rate(), AudioSynth::RATE);
        EXPECT_EQ(back->samples(), stream->samples()) << name;
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        // The file is opened at its end, so tellg gives its size: a 44-byte header and two bytes
        // for each sample, with no other chunk after the data.
        EXPECT_EQ(static_cast<std::size_t>(file.tellg()), 44 + 2 * stream->samples().size());
    }
}

TEST(SoundReport, AFileThatIsNoMonoPcmWavIsRefusedWithItsReason) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(WavFile::read(dir.file("none.wav"), &error));
    EXPECT_NE(error.find("could not open"), std::string::npos) << error;
    // The text opens with RIFF and is longer than a 44-byte header, so it is refused for its
    // layout and not for being short or missing.
    std::ofstream(dir.file("text.wav")) << "RIFF but not a sound at all, long enough to be read as a header";
    EXPECT_FALSE(WavFile::read(dir.file("text.wav"), &error));
    EXPECT_NE(error.find("not a mono 16-bit PCM WAV"), std::string::npos) << error;
    EXPECT_FALSE(WavFile::write(dir.file("no/such/folder.wav"), AudioStream({1, 2}, 22050, false), &error));
}

TEST(SoundReport, FiguresGiveLengthPeakRmsClippingAndTheSeam) {
    const AudioStream loud({16000, -32000, 32000, -16000}, 22050, true);
    const SoundFigures f = SoundFigures::measure("test", loud);
    EXPECT_EQ(f.samples, 4);
    EXPECT_NEAR(f.seconds, 4.0 / 22050.0, 1e-12);
    EXPECT_NEAR(f.peak_db, 0.0, 1e-9) << "32000 is full scale";
    // Against a full scale of 32000 the samples are 0.5, 1, 1 and 0.5; their squares average
    // 0.625, which is about -2.04 dB.
    EXPECT_NEAR(f.rms_db, 20.0 * std::log10(std::sqrt((0.25 + 1.0 + 1.0 + 0.25) / 4.0)), 1e-9);
    // The two samples of magnitude 32000 count as clipped, although 16 bits could hold a little
    // more.
    EXPECT_EQ(f.clipped, 2);
    // The seam is the jump from the last sample back to the first, -16000 to 16000.
    EXPECT_EQ(f.seam_jump, 32000);
    // The step from -32000 to 32000 is wider than a 16-bit value can hold, so differences must be
    // taken in a larger type.
    EXPECT_EQ(f.largest_step, 64000);
    const std::string table = SoundFigures::table({f});
    EXPECT_NE(table.find("| test | loop | 4 |"), std::string::npos) << table;
}

}  // namespace
}  // namespace zk
