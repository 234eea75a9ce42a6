// The serial port records of Serivo: one record per COM port with its line
// settings and receive options in the settings section "COM%02d", the open
// port, and the receive ring from which lines are taken; a reader thread per
// record; and the list of records, which reports lines and silent ports.
//
// Threads: the window thread loads, saves and changes records; each record's
// reader reads it. Both go through the list's one lock: the reader for each
// of its three phases (reading, taking lines, the time-out test), a setter
// for the whole change of the port. Hooks run on the reader thread outside
// the lock.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "portutils/common/byte_ring.h"
#include "portutils/common/com_ports.h"

class CRS232PortList;

class CRS232Port {
 public:
  // Called on the reader thread with each chunk read (the raw-data hook) or
  // each line taken (the line hook). Must be quick and thread-safe.
  using Hook = std::function<void(const char* bytes, int length)>;

  static constexpr int kRingSize = 4096;
  static constexpr const char* kParityLetters = "NOEMS";

  CRS232Port() = default;
  ~CRS232Port();
  CRS232Port(const CRS232Port&) = delete;
  CRS232Port& operator=(const CRS232Port&) = delete;

  // "COM<n>" gives port n and the section "COM%02d"; another name is the
  // section itself, and the port number comes from its "Port Number". Every
  // value is read with its default (written back when missing), then the
  // port is opened when its status is on.
  void Load(const std::string& name);
  // Writes every value (the section renamed "COM%02d" of the port number when
  // it is empty or a COM name).
  void Save();

  // Opens the port when it has a number and its status is on; an open that
  // fails turns the status off. Already open: restarts the silence timer.
  bool Open();
  void Close();
  bool IsOpen() const { return m_handle != nullptr; }
  // The device failed while the port was open: the port is closed, its
  // status stays on, and the reader opens it again (ReopenLost) once the
  // device is back.
  bool Lost() const { return m_lost; }
  // A lost port tried again: opened with its settings, the status kept on
  // whether or not that works; true when it is open. Under the lock.
  bool ReopenLost();
  // The silence was reported and no byte has come since.
  bool Silent() const { return m_silenceReported; }

  // Reads up to `maximum` pending bytes into `buffer` (NUL-ended) and the
  // ring; 0 when nothing is pending. A device that failed closes the port
  // as lost. The reader calls it under the lock.
  int Read(char* buffer, int maximum);
  // The next line from the ring (by the term char, or whatever is pending
  // with "Ignore Term Char"; one character with "Single Char"), prefixed with
  // «seconds of the day» when the time tag is on; 0 when there is none.
  int TakeLine(std::string& line);
  // True once per silence longer than the time-out interval.
  bool TimedOut();
  // Bytes free in the ring: what one read may take without overwriting.
  int RingSpace() const;

  // Setters: each saves the record. Those that change the line reopen an
  // open port with the new settings and empty the ring, under the lock.
  void SetStatus(bool on);
  void SetPortNumber(int number);
  void SetBaudRate(int baud);
  void SetParity(int index);
  void SetDataBits(int bits);
  void SetStopBits(int bits);
  void SetTimeTag(bool on);
  void SetTermChar(int character);
  void SetHalfDuplex(bool on);

  void SetLineHook(Hook hook);
  void SetDataHook(Hook hook);
  // The hooks as they are now (the reader copies them under the lock).
  std::shared_ptr<const Hook> LineHook() const { return m_lineHook; }
  std::shared_ptr<const Hook> DataHook() const { return m_dataHook; }

  // Set by the list: the lock shared by every reader (null: none) and the
  // reader to wake when the port opens.
  void SetLock(std::mutex* lock) { m_lock = lock; }
  void SetWake(std::function<void()> wake) { m_wake = std::move(wake); }

  const std::string& Section() const { return m_section; }
  int Id() const { return m_id; }
  void SetId(int id) { m_id = id; }
  int PortNumber() const { return m_portNumber; }
  bool Status() const { return m_status != 0; }
  int BaudRate() const { return m_baudRate; }
  int Parity() const { return m_parity; }
  int DataBits() const { return m_dataBits; }
  int StopBits() const { return m_stopBits; }
  bool HalfDuplex() const { return m_halfDuplex != 0; }
  // Half duplex asked for but the driver has no RS-485 mode (known after an open).
  bool HalfDuplexRefused() const { return m_halfDuplexRefused; }
  int TermChar() const { return m_termChar; }
  bool TimeTag() const { return m_timeTag != 0; }
  bool IgnoreTermChar() const { return m_ignoreTermChar != 0; }
  bool SingleChar() const { return m_singleChar != 0; }
  int TimeoutInterval() const { return m_timeoutInterval; }
  uint32_t Mapping() const { return m_mapping; }
  std::string ModeText() const;

  // The "seconds of the day" prefix of a time-tagged line: 0xAB, "%8.2lf", 0xBB.
  static std::string TimeTagText(int hours, int minutes, int seconds, int milliseconds);

 private:
  std::unique_lock<std::mutex> Lock() const;
  // `keepStatus`: a failed open leaves the status as it is.
  bool OpenLocked(bool keepStatus = false);
  void CloseLocked();
  void RestartSilence();
  // A change of the line: the ring emptied and an open port reopened.
  template <class Change>
  void ChangeLine(Change change);

  std::string m_section;
  int m_id = 0;
  int32_t m_portNumber = 0;
  int32_t m_status = 0;
  int32_t m_baudRate = 9600;
  int32_t m_parity = 0;
  int32_t m_dataBits = 8;
  int32_t m_stopBits = 1;
  int32_t m_halfDuplex = 0;
  int32_t m_termChar = 10;
  int32_t m_checkSum = 0;
  int32_t m_timeTag = 0;
  int32_t m_ignoreTermChar = 1;
  int32_t m_singleChar = 0;
  int32_t m_timeoutInterval = 15;
  uint32_t m_mapping = 0;
  bool m_halfDuplexRefused = false;

  std::unique_ptr<PortUtils::ComPortHandle> m_handle;
  CByteRing m_ring;
  double m_silenceStart = 0;
  // Read by the window thread, written by the reader.
  std::atomic<bool> m_silenceReported{false};
  std::atomic<bool> m_lost{false};
  std::shared_ptr<const Hook> m_lineHook;
  std::shared_ptr<const Hook> m_dataHook;
  std::mutex* m_lock = nullptr;
  std::function<void()> m_wake;
};

// The reader of one record: polls an open port every 100 ms and a closed one
// every second (a lost port is tried again then), until stopped through its
// token.
class CComsThread {
 public:
  static constexpr int kClosedSleepMs = 1000;
  static constexpr int kOpenSleepMs = 100;
  static constexpr int kReadChunk = 8192;
  static constexpr int kMaxReadsPerPoll = 8;

  CComsThread(CRS232Port& port, CRS232PortList& owner) : m_port(port), m_owner(owner) {}
  CRS232PortList& Owner() { return m_owner; }
  ~CComsThread() { Stop(); }

  void SetLock(std::mutex* lock) { m_lock = lock; }
  // Starts the loop (a running one is stopped and joined first).
  void Start();
  // Stops the loop and waits for it to end.
  void Stop();
  bool Running() const { return m_thread.joinable(); }
  // Ends the current sleep at once (the port was just opened).
  void Wake();
  // Set while a window shows this port: only then are the hooks called.
  void SetHooksOn(bool on) { m_hooksOn = on; }
  bool HooksOn() const { return m_hooksOn; }

  // One pass of the loop: the three phases; the sleep that should follow.
  int Poll();

 private:
  void Run(std::stop_token stop);

  CRS232Port& m_port;
  CRS232PortList& m_owner;
  std::mutex* m_lock = nullptr;
  std::atomic<bool> m_hooksOn{false};
  std::mutex m_wakeMutex;
  std::condition_variable_any m_wakeUp;
  bool m_woken = false;
  std::jthread m_thread;
};

// The records of the machine's COM ports, in enumeration order, each with its
// reader. The signals stand for the messages UM_RS232_DATA (a line was taken)
// and UM_RS232_TIMEOUT (the port fell silent); they are emitted on the reader
// threads, so receivers connect queued.
class CRS232PortList : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kDataMessageName = "UM_RS232_DATA-{DD9FC8F8-082F-44C1-832B-8D75C832129A}";
  static constexpr const char* kTimeoutMessageName = "UM_RS232_TIMEOUT-{2E7B1758-0EF5-4223-BB67-95FCFB8AA1C6}";

  CRS232PortList() = default;
  // Stops and joins every reader, then closes the ports.
  ~CRS232PortList() override;

  // Once: a record for every enumerated port number, loaded from "COM%02d".
  void Enumerate();
  // Enumerate, then every reader started with the lock.
  void StartReaders(std::mutex& lock);
  void StopReaders();

  int Count() const { return static_cast<int>(m_records.size()); }
  CRS232Port& Record(int index) { return *m_records[static_cast<size_t>(index)].port; }
  CComsThread& Reader(int index) { return *m_records[static_cast<size_t>(index)].thread; }

 signals:
  void Rs232Data(int portNumber, int id);
  void Rs232Timeout(int portNumber, int id);

 private:
  friend class CComsThread;
  struct Entry {
    std::unique_ptr<CRS232Port> port;
    std::unique_ptr<CComsThread> thread;
  };
  bool m_enumerated = false;
  std::vector<Entry> m_records;
};
