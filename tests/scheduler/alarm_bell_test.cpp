/*
 * Checks the bell sound in the Qt resources by reading its WAV header fields. It also checks that
 * AlarmBell rings until StopAll, and that LoadedBell loads its module from the first listed folder
 * that has one only when it first starts looping.
 */
#include "scheduler/alarm_bell.h"

#include <cstdint>
#include <cstring>

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "scheduler/loaded_bell.h"

namespace velmora {
namespace {

// memcpy reads a field at any offset without alignment concerns, in host byte order, which matches
// WAV's little-endian fields on little-endian machines.
template <typename Number>
Number Read(const QByteArray& bytes, int offset)
{
    Number value{};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

TEST(AlarmBell, TheBellIsAShortMonoPcmSoundInTheResources)
{
    QFile sound(QStringLiteral(":/sounds/bell.wav"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    // The offsets below follow the standard 44-byte header, with the data chunk header right after
    // a 16-byte fmt chunk.
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(Read<std::uint16_t>(bytes, 20), 1U) << "PCM";
    EXPECT_EQ(Read<std::uint16_t>(bytes, 22), 1U) << "mono";
    EXPECT_EQ(Read<std::uint32_t>(bytes, 24), 22050U);
    EXPECT_EQ(Read<std::uint16_t>(bytes, 34), 16U);
    // Offset 40 holds the data size in bytes; 16-bit mono at 22050 Hz uses 44100 bytes a second,
    // so 330750 bytes give 7.5 s.
    const double seconds = Read<std::uint32_t>(bytes, 40) / (22050.0 * 2);
    EXPECT_NEAR(seconds, 7.5, 0.5);
}

TEST(AlarmBell, RingsUntilStopped)
{
    AlarmBell bell;
    bell.StartLooping();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bell.IsRinging(); }, 10000));
    bell.StopAll();
    EXPECT_FALSE(bell.IsRinging());
}

// The program rings through the module in the first folder that has one; a missing module means
// silence, not a crash, and stopping a bell that never rang does nothing.
TEST(LoadedBell, LoadsTheModuleOnTheFirstRingOnly)
{
    LoadedBell built({QStringLiteral("/nonexistent"), QStringLiteral(VELMORA_BELL_FOLDER)});
    // Stopping before any ring loads nothing.
    built.StopAll();
    EXPECT_EQ(built.Loaded(), nullptr);
    built.StartLooping();
    // The loaded module is an AlarmBell, so its own ringing state can be watched.
    const auto* bell = dynamic_cast<const AlarmBell*>(built.Loaded());
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([bell] { return bell->IsRinging(); }, 10000));
    built.StopAll();
    EXPECT_FALSE(bell->IsRinging());

    LoadedBell missing({QStringLiteral("/nonexistent")});
    missing.StartLooping();
    missing.StopAll();
    EXPECT_EQ(missing.Loaded(), nullptr);
}

} // namespace
} // namespace velmora
