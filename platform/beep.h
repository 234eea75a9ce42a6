// The short alarm sound every alarm of the program gives: a tone made here,
// kept as a WAV file in the runtime folder and played on the default audio
// output through Qt Multimedia. Where it cannot be played (no audio output or
// sound server, the file cannot be written or loaded) the bell of the desktop
// rings instead and the failure is logged once. Tests install a recording
// sink that counts the beeps, or give the sound beep a player of their own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class BeepSink {
 public:
  virtual ~BeepSink() = default;
  virtual void Beep() = 0;
};

// Counts the beeps and makes no sound.
class RecordingBeep : public BeepSink {
 public:
  void Beep() override { ++m_count; }
  int Count() const { return m_count; }
  void Clear() { m_count = 0; }

 private:
  int m_count = 0;
};

// Plays a WAV file without waiting; false (with the reason) when it cannot.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual bool Play(const std::filesystem::path& wav, std::string& why) = 0;
};

// The player on the default audio output (Qt Multimedia).
std::shared_ptr<SoundPlayer> MakeAudioOutputPlayer();

// The alarm tone: 16-bit mono PCM at 22050 Hz, 1 kHz for a quarter second
// with short ramps, as the bytes of a WAV file.
std::string AlarmToneWav();
// Where the alarm tone is kept: "marine-suite-alarm.wav" in the runtime folder.
std::filesystem::path AlarmToneFile();

// The program's alarm sound: writes the tone file when it is missing and
// hands it to the player; when that fails, rings the bell and reports the
// reason, once for as long as the sound keeps failing.
class SoundBeep : public BeepSink {
 public:
  using Bell = std::function<void()>;
  using Report = std::function<void(const std::string& text)>;
  // Empty functions take the desktop bell and the log.
  explicit SoundBeep(std::shared_ptr<SoundPlayer> player, Bell bell = nullptr, Report report = nullptr);
  void Beep() override;

 private:
  bool PlayTone(std::string& why);
  std::shared_ptr<SoundPlayer> m_player;
  Bell m_bell;
  Report m_report;
  bool m_failing = false;
};

// The alarm sound, through the installed sink (by default a SoundBeep on the
// default audio output).
void Beep();
// nullptr puts the program's own sound back.
void SetBeepSink(std::shared_ptr<BeepSink> sink);

}  // namespace Platform
