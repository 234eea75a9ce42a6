/*
 * Synthesises a short tone, stores it as a WAV file and plays it, falling back to a bell when any
 * step fails. Beep goes to the installed sink, or else to one long-lived SoundBeep, whose PlayTone
 * makes sure the file exists before handing it to the player. Each failing step returns false with
 * a reason, which SoundBeep::Beep reports only on the first failure of a run.
 */
#include "platform/beep.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDebug>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>
#include <numbers>
#include <system_error>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

void DesktopBell() {
  // The cast yields null when there is no application or it has no widgets, and then nothing
  // rings.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void LogReport(const std::string& text) {
  qWarning().noquote() << "Alarm sound:" << QString::fromStdString(text) << "- the desktop bell rings instead.";
}

// Lowest byte first, as WAV requires: 22050 (0x5622) is written as 22 56.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// QSoundEffect on the default output. The effect belongs to the application
// object, so it never outlives the audio layer; it is made again when the
// default output or the file changes, or after it failed to load.
class AudioOutputPlayer : public SoundPlayer {
 public:
  bool Play(const fs::path& wav, std::string& why) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      why = "there is no application object";
      return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      why = "there is no audio output";
      return false;
    }
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(wav.c_str()));
    // An effect is bound to its device and source, so a change in either means making a new one.
    if (m_effect && (m_effect->source() != url || m_device != device ||
                     m_effect->status() == QSoundEffect::Error)) {
      // Read before the delete. A failed load is reported once as a failure, and the call after
      // that starts with a fresh effect.
      const bool loadFailed = m_effect->status() == QSoundEffect::Error;
      delete m_effect.data();
      if (loadFailed) {
        why = "the tone could not be loaded";
        return false;
      }
    }
    if (!m_effect) {
      m_effect = new QSoundEffect(device, app);
      m_device = device;
      m_effect->setSource(url);
    }
    // Doesn't wait for the outcome: a load error shows up in the status and is met by the next
    // call.
    m_effect->play();
    return true;
  }

 private:
  // Turns null when the application object deletes the effect, so no dangling pointer is left.
  QPointer<QSoundEffect> m_effect;
  QAudioDevice m_device;
};

std::shared_ptr<BeepSink>& Sink() {
  static std::shared_ptr<BeepSink> sink;
  return sink;
}

}  // namespace

std::shared_ptr<SoundPlayer> MakeAudioOutputPlayer() { return std::make_shared<AudioOutputPlayer>(); }

std::string AlarmToneWav() {
  constexpr uint32_t kRate = 22050;
  constexpr double kFrequency = 1000.0;
  // Integer division gives 5512 samples, and 110 for the ramp.
  constexpr uint32_t kSamples = kRate / 4;
  constexpr uint32_t kRamp = kRate / 200;  // 5 ms in and out: no clicks
  std::string pcm;
  pcm.reserve(kSamples * 2);
  for (uint32_t i = 0; i < kSamples; ++i) {
    // Distance to the nearer end: 0 at the first and last sample, so both are silent; at sample 55
    // the gain is 0.5.
    const uint32_t edge = std::min(i, kSamples - 1 - i);
    const double gain = edge < kRamp ? static_cast<double>(edge) / kRamp : 1.0;
    const double value = 0.5 * gain * std::sin(2.0 * std::numbers::pi * kFrequency * i / kRate);
    const auto sample = static_cast<int16_t>(std::lround(value * 32767.0));
    PutLE(pcm, static_cast<uint16_t>(sample), 2);
  }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 11024 of samples give
  // 11060.
  PutLE(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);        // size of the format chunk
  PutLE(wav, 1, 2);         // PCM
  PutLE(wav, 1, 2);         // mono
  PutLE(wav, kRate, 4);     // samples a second
  PutLE(wav, kRate * 2, 4); // bytes a second
  PutLE(wav, 2, 2);         // bytes a frame
  PutLE(wav, 16, 2);        // bits a sample
  wav += "data";
  PutLE(wav, static_cast<uint32_t>(pcm.size()), 4);
  return wav + pcm;
}

fs::path AlarmToneFile() { return Folders::Runtime() / "marine-suite-alarm.wav"; }

SoundBeep::SoundBeep(std::shared_ptr<SoundPlayer> player, Bell bell, Report report)
    : m_player(std::move(player)),
      m_bell(bell ? std::move(bell) : Bell(DesktopBell)),
      m_report(report ? std::move(report) : Report(LogReport)) {}

bool SoundBeep::PlayTone(std::string& why) {
  if (!m_player) {
    why = "there is no player";
    return false;
  }
  const fs::path file = AlarmToneFile();
  std::error_code ec;
  // With the error code this doesn't throw; a path that can't be examined counts as missing. An
  // existing file is kept without a look at its contents.
  if (!fs::is_regular_file(file, ec)) {
    const bool written = CatchVbError([&] { Fs::AtomicWrite(file, AlarmToneWav()); },
                                      [&](const VbError& e) { why = "the tone file cannot be written (" + e.description + ")"; });
    if (!written) return false;
  }
  return m_player->Play(file, why);
}

void SoundBeep::Beep() {
  std::string why;
  if (PlayTone(why)) {
    // A success re-arms the report, so a later failure is logged again.
    m_failing = false;
    return;
  }
  // Rings on every failed beep, since the alarm must be heard even when the report is held back.
  m_bell();
  if (m_failing) return;
  m_failing = true;
  m_report(why);
}

void Beep() {
  if (Sink()) {
    Sink()->Beep();
    return;
  }
  // Static so that the loaded effect and the failing flag last from one beep to the next.
  static SoundBeep sound(MakeAudioOutputPlayer());
  sound.Beep();
}

void SetBeepSink(std::shared_ptr<BeepSink> sink) { Sink() = std::move(sink); }

}  // namespace Platform
