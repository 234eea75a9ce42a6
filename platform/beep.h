// The short alarm sound every alarm of the program gives. The sound is a tone
// made here, played on the default audio output when the program was built
// with Qt Multimedia; otherwise (or without an audio output) the bell of the
// desktop. Tests install a recording sink that counts the beeps.
#pragma once

#include <memory>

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

// The alarm sound, through the installed sink.
void Beep();
// nullptr puts the sound of the desktop back.
void SetBeepSink(std::shared_ptr<BeepSink> sink);

}  // namespace Platform
