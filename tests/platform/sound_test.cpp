#include <gtest/gtest.h>

#include <QDataStream>
#include <QElapsedTimer>

#include "platform/x11/canberra_sound.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// A PCM WAV file of silence, 8 kHz mono 16-bit.
QByteArray SilentWav(int milliseconds) {
  const quint32 samples = 8000 * milliseconds / 1000;
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(samples * 2);
  wav.append(QByteArray(samples * 2, '\0'));
  return wav;
}

class CanberraSoundTest : public TempFolderTest {};

TEST_F(CanberraSoundTest, NothingToPlayIsNoError) {
  CanberraSound sound;
  EXPECT_FALSE(sound.PlayFile(""));
  EXPECT_FALSE(sound.PlayFile(PathOf("missing.wav")));
  WriteFile(PathOf("text.wav"), "this is not a sound");
  EXPECT_FALSE(sound.PlayFile(PathOf("text.wav")));
}

TEST_F(CanberraSoundTest, PlaysToItsEndOrStaysSilent) {
  WriteFile(PathOf("short.wav"), SilentWav(400));
  CanberraSound sound;
  QElapsedTimer timer;
  timer.start();
  const bool played = sound.PlayFile(PathOf("short.wav"));
  const qint64 elapsed = timer.elapsed();
  if (played) {
    // It came back when the sound had played, not when it started.
    EXPECT_GE(elapsed, 350);
  } else {
    // No sound device: silent, and at once rather than after a wait.
    EXPECT_LT(elapsed, 3000);
  }
}

TEST_F(CanberraSoundTest, OverlongSoundIsCut) {
  WriteFile(PathOf("long.wav"), SilentWav(5000));
  CanberraSound sound(/*longest_ms=*/300);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(sound.PlayFile(PathOf("long.wav")));
  EXPECT_LT(timer.elapsed(), 4000);
}

}  // namespace
}  // namespace scrapwell
