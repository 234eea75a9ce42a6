/*
 * Turns serial port settings from the store into open devices and the bytes they deliver into
 * lines, with one reader thread per port. Bytes pass from the device handle through Read into the
 * ring and leave it through TakeLine; Poll then reports each line by signal and hook, with the
 * lock released. The shared mutex is not recursive, so the functions named Locked, like Read,
 * TakeLine and TimedOut, take no lock themselves and leave that to their caller. Records are
 * loaded before any mutex is set, and StartReaders hands it to port and reader before the thread
 * runs.
 */
#include "portutils/common/rs232_port.h"

#include <QDebug>
#include <QTime>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/settings.h"
#include "common/utilities.h"
#include "platform/clock.h"

namespace {

std::string ComSection(int number) {
  // The number is padded to two digits but not cut: 3 gives "COM03", 12 "COM12" and 123 "COM123".
  char text[24];
  std::snprintf(text, sizeof text, "COM%02d", number);
  return text;
}

// Case does not matter, so "com3" passes too. The casts are needed because toupper is undefined
// for negative char values.
bool StartsWithCom(const std::string& name) {
  return name.size() >= 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'M';
}

// The stored value, or the default, written back when the value is missing
// (the registry store does that itself; the INI store is told to here).
int32_t GetIntWrittenBack(const char* section, const char* name, int32_t defaultValue) {
  if (CSettings::IsFileBased()) {
    // GetInt cannot tell a missing value from one equal to the default, so the value is first read
    // as text with a marker no number can match.
    static constexpr const char* kMissing = "\x7F missing \x7F";
    if (CSettings::GetString(section, name, kMissing) == kMissing) {
      CSettings::WriteInt(section, name, defaultValue);
      return defaultValue;
    }
  }
  return CSettings::GetInt(section, name, defaultValue);
}

}  // namespace

// ---- CRS232Port ----------------------------------------------------------------

CRS232Port::~CRS232Port() { CloseLocked(); }

std::unique_lock<std::mutex> CRS232Port::Lock() const {
  return m_lock ? std::unique_lock<std::mutex>(*m_lock) : std::unique_lock<std::mutex>();
}

void CRS232Port::Load(const std::string& name) {
  if (name.empty()) return;
  if (StartsWithCom(name)) {
    int number = 0;
    for (size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
      number = number * 10 + (name[i] - '0');
      // Stops long digit strings before the int can overflow: the largest value reached here is
      // 65535 * 10 + 9 = 655359.
      if (number > 0xFFFF) break;
    }
    m_portNumber = number;
    m_section = ComSection(number);
  } else {
    m_section = name;
  }
  // Points into m_section, so the section must not change while the values are read.
  const char* s = m_section.c_str();
  // A stored "Port Number" wins over the number in the name, which serves only as the default.
  // Under another name the default is -1, which OpenLocked refuses to open.
  if (!StartsWithCom(name)) m_portNumber = GetIntWrittenBack(s, "Port Number", -1);
  else m_portNumber = GetIntWrittenBack(s, "Port Number", m_portNumber);
  m_status = GetIntWrittenBack(s, "Status", 0);
  m_baudRate = GetIntWrittenBack(s, "Baud Rate", 9600);
  m_parity = GetIntWrittenBack(s, "Parity", 0);
  m_dataBits = GetIntWrittenBack(s, "Data Bits", 8);
  m_stopBits = GetIntWrittenBack(s, "Stop Bits", 1);
  m_halfDuplex = GetIntWrittenBack(s, "485 Half Duplex", 0);
  m_termChar = GetIntWrittenBack(s, "Term Char", 10);
  m_checkSum = GetIntWrittenBack(s, "Check Sum", 0);
  m_timeTag = GetIntWrittenBack(s, "Time Tag", 0);
  m_ignoreTermChar = GetIntWrittenBack(s, "Ignore Term Char", 1);
  m_singleChar = GetIntWrittenBack(s, "Single Char", 0);
  m_timeoutInterval = GetIntWrittenBack(s, "TimeoutInterval", 15);
  m_mapping = CSettings::GetDWord(s, "Mapping", 0);
  Open();
}

void CRS232Port::Save() {
  // A COM section follows the port number: a record loaded from "COM03" and then set to port 5 is
  // saved as "COM05". Sections with other names keep theirs.
  if (m_section.empty() || StartsWithCom(m_section)) m_section = ComSection(m_portNumber);
  const char* s = m_section.c_str();
  CSettings::WriteInt(s, "Port Number", m_portNumber);
  CSettings::WriteInt(s, "Status", m_status);
  CSettings::WriteInt(s, "Baud Rate", m_baudRate);
  CSettings::WriteInt(s, "Parity", m_parity);
  CSettings::WriteInt(s, "Data Bits", m_dataBits);
  CSettings::WriteInt(s, "Stop Bits", m_stopBits);
  CSettings::WriteInt(s, "485 Half Duplex", m_halfDuplex);
  CSettings::WriteInt(s, "Term Char", m_termChar);
  CSettings::WriteInt(s, "Check Sum", m_checkSum);
  CSettings::WriteInt(s, "Time Tag", m_timeTag);
  CSettings::WriteInt(s, "Ignore Term Char", m_ignoreTermChar);
  CSettings::WriteInt(s, "Single Char", m_singleChar);
  CSettings::WriteInt(s, "TimeoutInterval", m_timeoutInterval);
  CSettings::WriteDWord(s, "Mapping", m_mapping);
}

std::string CRS232Port::ModeText() const {
  // The index must be 0 to 4 to pick one of the five letters; the default settings give
  // "9600,N,8,1".
  const char parity = m_parity >= 0 && m_parity < 5 ? kParityLetters[m_parity] : '?';
  char text[64];
  std::snprintf(text, sizeof text, "%d,%c,%d,%d", m_baudRate, parity, m_dataBits, m_stopBits);
  return text;
}

bool CRS232Port::Open() {
  auto lock = Lock();
  return OpenLocked();
}

// The caller holds the lock. A port without a number or with its status off is refused before
// anything is touched, and m_lost is cleared only once the device is open, so that a failed retry
// leaves the port due for another.
bool CRS232Port::OpenLocked(bool keepStatus) {
  if (m_portNumber <= 0 || m_status == 0) return false;
  if (m_handle) {
    RestartSilence();
    return true;
  }
  PortUtils::ComPortOptions options;
  options.line.baudRate = m_baudRate;
  // NUL marks a parity index out of range and is turned down by the test below, before the driver
  // sees it.
  options.line.parity = m_parity >= 0 && m_parity < 5 ? kParityLetters[m_parity] : '\0';
  options.line.dataBits = m_dataBits;
  options.line.stopBits = m_stopBits;
  options.halfDuplex = m_halfDuplex != 0;
  if (options.line.parity == '\0' || m_dataBits < 5 || m_dataBits > 8 || (m_stopBits != 1 && m_stopBits != 2)) {
    CloseLocked();
    return false;  // settings no port takes: the port stays closed, its status as stored
  }
  m_handle = PortUtils::GetComPortLayer().OpenForReader(m_portNumber, options);
  if (!m_handle) {
    if (!keepStatus) m_status = 0;
    m_ring.Discard();
    return false;
  }
  m_lost = false;
  m_halfDuplexRefused = options.halfDuplex && !m_handle->HalfDuplexActive();
  if (m_halfDuplexRefused)
    qWarning("%s: the driver has no RS-485 mode; the port runs full duplex", m_section.c_str());
  m_ring.Create(kRingSize);
  RestartSilence();
  return true;
}

void CRS232Port::Close() {
  auto lock = Lock();
  CloseLocked();
}

void CRS232Port::CloseLocked() {
  m_handle.reset();
  m_ring.Discard();
}

bool CRS232Port::ReopenLost() {
  if (!m_lost || m_handle) return m_handle != nullptr;
  return OpenLocked(true);
}

// Start time and flag are reset together, so each open or received chunk arms TimedOut for one new
// report.
void CRS232Port::RestartSilence() {
  m_silenceStart = GetLocalSeconds();
  m_silenceReported = false;
}

int CRS232Port::RingSpace() const {
  // A ring not yet created has no capacity, so the size it will be given is used instead.
  const int capacity = m_ring.Capacity() > 0 ? m_ring.Capacity() : kRingSize;
  return capacity - m_ring.Count();
}

int CRS232Port::Read(char* buffer, int maximum) {
  if (!m_handle || !buffer || maximum <= 0) return 0;
  // One byte of the buffer is kept for the NUL written at buffer[n], so a caller who wants 4096
  // bytes must pass 4097.
  const int n = m_handle->Read(buffer, maximum - 1);
  if (n < 0) {
    // The device went: the port closes, and stays on to be opened again.
    // A partial line in the ring goes with it, as at every close.
    CloseLocked();
    m_lost = true;
    return 0;
  }
  if (n == 0) return 0;
  buffer[n] = '\0';
  m_ring.Append(buffer, n);
  RestartSilence();
  return n;
}

std::string CRS232Port::TimeTagText(int hours, int minutes, int seconds, int milliseconds) {
  const double daySeconds = hours * 3600.0 + minutes * 60.0 + seconds + milliseconds * 0.001;
  char text[48];
  // The fixed width keeps the prefix at ten bytes: 01:02:03.450 is 3723.45 seconds, padded with
  // one space to eight characters.
  std::snprintf(text, sizeof text, "\xAB%8.2lf\xBB", daySeconds);
  return text;
}

int CRS232Port::TakeLine(std::string& line) {
  line.clear();
  const char terminator = m_ignoreTermChar ? '\0' : static_cast<char>(m_termChar);
  const int n = m_ring.TakeLine(line, terminator, m_singleChar ? 1 : 0);
  if (n <= 0) {
    line.clear();
    return 0;
  }
  if (m_timeTag) {
    const QTime now = Platform::GetClock().LocalNow().time();
    line.insert(0, TimeTagText(now.hour(), now.minute(), now.second(), now.msec()));
  }
  // The length includes the time tag, so it can exceed the number of bytes taken from the ring.
  return static_cast<int>(line.size());
}

bool CRS232Port::TimedOut() {
  if (m_silenceReported) return false;
  // The cast drops the fraction: with an interval of 15, a silence of 15.9 seconds counts as 15
  // and is not reported, while 16.0 is.
  if (static_cast<long long>(GetLocalSeconds() - m_silenceStart) > m_timeoutInterval) {
    m_silenceReported = true;
    return true;
  }
  return false;
}

// Whether the port was open must be noted before it is closed, and the change made before it is
// reopened. If the device refuses the new settings, OpenLocked turns the status off and Save
// stores that. Save and the wake come after the lock is released, so the reader is not held up by
// them.
template <class Change>
void CRS232Port::ChangeLine(Change change) {
  {
    auto lock = Lock();
    const bool wasOpen = m_handle != nullptr;
    CloseLocked();
    change();
    if (m_status == 0) m_lost = false;
    if (wasOpen) OpenLocked();
    else m_ring.Clear();
  }
  Save();
  if (m_wake && m_handle) m_wake();
}

void CRS232Port::SetStatus(bool on) {
  {
    auto lock = Lock();
    // Either way the lost state ends: switching on tries the open here at once, and switching off
    // must keep the reader from reopening the port.
    m_lost = false;
    if (on) {
      m_status = 1;
      OpenLocked();
    } else {
      CloseLocked();
      m_status = 0;
    }
  }
  Save();
  if (m_wake && on) m_wake();
}

void CRS232Port::SetPortNumber(int number) {
  ChangeLine([&] {
    m_portNumber = number;
    // Port 0 means no port. With the status off, ChangeLine also clears m_lost, so the reader
    // stops retrying.
    if (number == 0) m_status = 0;
  });
}

void CRS232Port::SetBaudRate(int baud) {
  ChangeLine([&] { m_baudRate = baud; });
}
void CRS232Port::SetParity(int index) {
  ChangeLine([&] { m_parity = index; });
}
void CRS232Port::SetDataBits(int bits) {
  ChangeLine([&] { m_dataBits = bits; });
}
void CRS232Port::SetStopBits(int bits) {
  ChangeLine([&] { m_stopBits = bits; });
}
void CRS232Port::SetHalfDuplex(bool on) {
  ChangeLine([&] { m_halfDuplex = on ? 1 : 0; });
}

void CRS232Port::SetTimeTag(bool on) {
  {
    auto lock = Lock();
    m_timeTag = on ? 1 : 0;
    // Bytes received before the change are dropped, while the port stays open.
    m_ring.Clear();
  }
  Save();
}

void CRS232Port::SetTermChar(int character) {
  {
    auto lock = Lock();
    m_termChar = character;
    // Character 0 selects taking whatever is pending; another value, such as 13, makes lines end
    // at that character.
    m_ignoreTermChar = character == 0 ? 1 : 0;
    m_ring.Clear();
  }
  Save();
}

void CRS232Port::SetLineHook(Hook hook) {
  // The reader calls its own shared copy outside the lock, so a replaced hook stays alive until
  // that call returns and may still be running after this setter has. An empty hook is stored as
  // null, which Poll tests for.
  auto shared = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
  auto lock = Lock();
  m_lineHook = std::move(shared);
}

void CRS232Port::SetDataHook(Hook hook) {
  auto shared = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
  auto lock = Lock();
  m_dataHook = std::move(shared);
}

// ---- CComsThread ---------------------------------------------------------------

void CComsThread::Start() {
  Stop();
  if (!m_lock) return;  // without the lock no reader runs
  m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Must not be called with the shared lock held, since the reader may need it to finish its pass
// and the join would then wait forever. The reader thread cannot call it on itself either.
void CComsThread::Stop() {
  if (!m_thread.joinable()) return;
  m_thread.request_stop();
  m_wakeUp.notify_all();
  m_thread.join();
  m_thread = std::jthread();
}

void CComsThread::Wake() {
  {
    std::lock_guard lock(m_wakeMutex);
    // The flag keeps a wake that arrives while Poll is running: the next wait finds it set and
    // returns at once.
    m_woken = true;
  }
  m_wakeUp.notify_all();
}

int CComsThread::Poll() {
  std::unique_lock lock(*m_lock);
  if (!m_port.IsOpen() && !m_port.ReopenLost()) return kClosedSleepMs;
  // Reading and taking lines alternate, and a read takes no more than the
  // ring has room for, so no byte is overwritten before its line is taken.
  // A single line longer than the ring is the one case that overwrites.
  std::vector<char> chunk(kReadChunk + 1);
  std::string line;
  std::vector<std::string> lines;
  // At most kMaxReadsPerPoll reads: a port that never stops sending leaves
  // the rest in the device until the next poll, and the lock is let go
  // between polls for the other readers and the window.
  for (int reads = 0; reads < kMaxReadsPerPoll; ++reads) {
    // With 1000 bytes of an unfinished line in the ring, room is 3096, and the added 1 below pays
    // for the NUL that Read writes.
    int room = m_port.RingSpace();
    if (room <= 0) room = CRS232Port::kRingSize;
    const int n = m_port.Read(chunk.data(), std::min(room, kReadChunk) + 1);
    if (n > 0 && m_hooksOn) {
      if (auto hook = m_port.DataHook()) {
        lock.unlock();
        (*hook)(chunk.data(), n);
        lock.lock();
        // The window thread may have closed the port while the lock was free, which also emptied
        // the ring.
        if (!m_port.IsOpen()) break;
      }
    }
    lines.clear();
    while (m_port.TakeLine(line) > 0) lines.push_back(line);
    if (!lines.empty()) {
      // Number, id and hook are copied under the lock because a setter may change them while the
      // lines are reported.
      const int number = m_port.PortNumber();
      const int id = m_port.Id();
      auto hook = m_hooksOn ? m_port.LineHook() : nullptr;
      lock.unlock();
      for (const std::string& taken : lines) {
        // The signal carries no text, only which port had a line; the bytes themselves go to the
        // hook.
        emit m_owner.Rs232Data(number, id);
        if (hook) (*hook)(taken.data(), static_cast<int>(taken.size()));
      }
      lock.lock();
      if (!m_port.IsOpen()) break;
    }
    if (n <= 0) break;
  }
  if (m_port.IsOpen() && m_port.TimedOut()) {
    const int number = m_port.PortNumber();
    const int id = m_port.Id();
    lock.unlock();
    emit m_owner.Rs232Timeout(number, id);
  }
  // Also returned when the port was lost during this pass, so the first retry comes after 100 ms
  // and later ones every 1000 ms.
  return kOpenSleepMs;
}

void CComsThread::Run(std::stop_token stop) {
  m_port.Open();  // under the lock; restarts the silence timer of an open port
  while (!stop.stop_requested()) {
    const int sleepMs = Poll();
    std::unique_lock lock(m_wakeMutex);
    // Returns on the time-out, on a wake or on a stop request, so Stop does not have to sit out a
    // sleep.
    m_wakeUp.wait_for(lock, stop, std::chrono::milliseconds(sleepMs), [this] { return m_woken; });
    m_woken = false;
  }
}

// ---- CRS232PortList --------------------------------------------------------------

CRS232PortList::~CRS232PortList() {
  // The readers must end before their ports close. Close still locks the mutex given to
  // StartReaders, so that mutex has to outlive the list.
  StopReaders();
  for (auto& entry : m_records) entry.port->Close();
}

void CRS232PortList::Enumerate() {
  if (m_enumerated) return;
  m_enumerated = true;
  std::vector<int> numbers;
  PortUtils::EnumerateComPorts(numbers);
  for (int number : numbers) {
    Entry entry;
    entry.port = std::make_unique<CRS232Port>();
    // No lock or wake is set yet, so the open inside Load runs unlocked and wakes nobody.
    entry.port->Load(ComSection(number));
    entry.port->SetId(static_cast<int>(m_records.size()));
    entry.thread = std::make_unique<CComsThread>(*entry.port, *this);
    // Port and reader live on the heap, so this pointer and the reader's reference to its port
    // stay valid when the entry moves into the vector or the vector grows.
    CComsThread* thread = entry.thread.get();
    entry.port->SetWake([thread] { thread->Wake(); });
    m_records.push_back(std::move(entry));
  }
}

void CRS232PortList::StartReaders(std::mutex& lock) {
  Enumerate();
  for (auto& entry : m_records) {
    entry.port->SetLock(&lock);
    // Has to come before Start, which starts no thread without a lock.
    entry.thread->SetLock(&lock);
    entry.thread->Start();
  }
}

void CRS232PortList::StopReaders() {
  for (auto& entry : m_records) entry.thread->Stop();
}
