// The tracking program's own files, which a user may copy in from another
// machine: the tracked vessel list and the list of processed mails. Each is
// read, changed as a mail check changes it, written and read back.
// Input: 1 byte choice (even: Tracking.dat, odd: the processed mail list),
// then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/tracking_file.h"

namespace {

void TrackingList(std::string_view bytes) {
  const auto folder = Fuzz::Folder() / "tracking";
  std::filesystem::create_directories(folder);
  Fuzz::WriteFile(folder / "Tracking.dat", bytes);
  TrackingFile file(folder);
  if (file.LoadTrackingFile() != TrackingFile::LoadResult::Read || file.Text() != bytes) std::abort();
  file.RemoveStaleVessels();
  const std::string before = file.Text();
  const bool updated = file.UpdateVessel("Fuzz Vessel", "18/11/2004 14:53:07", 50.5, -1.25, 7.5, 271.5);
  // The vessel just reported is the list's last block, whole; a list that
  // held this very report already is left as it was.
  const std::string& text = file.Text();
  const std::string_view block = "VESSEL ID: Fuzz Vessel\r\nLatitude: 50.50000000\r\nLongitude: -1.25000000\r\n";
  const size_t last = text.rfind(block);
  if (last == std::string::npos || (last > 0 && text[last - 1] != '\n') || (!updated && text != before) ||
      (updated && (text.find("VESSEL ID: ", last + 1) != std::string::npos || !text.ends_with("\r\n"))))
    std::abort();
  const std::string saved = text;
  if (!file.SaveTrackingFile()) std::abort();
  TrackingFile again(folder);
  if (again.LoadTrackingFile() != TrackingFile::LoadResult::Read || again.Text() != saved) std::abort();
  Fuzz::Reached("a tracking list saved and read back");
}

void ProcessedList(std::string_view bytes) {
  const auto file = Fuzz::Folder() / "Zentrovo.processed";
  Fuzz::WriteFile(file, bytes);
  const std::string account = ProcessedMail::Account("fuzz", "mail.example.org", 110);
  ProcessedMail list(file, account);
  std::string problem;
  if (!list.Load(problem)) std::abort();  // far below the size limit
  list.Add("uid-kept");
  list.AddSenderRefused("uid-refused", "service@example.org");
  list.KeepOnly({"uid-kept", "uid-refused", "1", "2"});
  if (!list.Save()) std::abort();
  const std::string written = Platform::Fs::ReadAll(file);

  // What the list writes, it reads back whole, and writes the same again.
  ProcessedMail again(file, account);
  if (!again.Load(problem) || !problem.empty()) std::abort();
  if (!again.Has("uid-kept", "") || !again.Has("uid-refused", "service@example.org") ||
      again.Has("uid-refused", "other@example.org"))
    std::abort();
  again.Add("uid-kept");
  if (!again.Save() || Platform::Fs::ReadAll(file) != written) std::abort();

  // The same mailbox under another name takes its mails over.
  const std::string other = ProcessedMail::Account("fuzz", "pop.example.org", 995);
  if (!ProcessedMail::CarryOver(file, account, other)) std::abort();
  ProcessedMail moved(file, other);
  if (!moved.Load(problem) || !problem.empty() || !moved.Has("uid-kept", "") ||
      !moved.Has("uid-refused", "service@example.org"))
    std::abort();
  // None of the old mailbox's own lines stay (lines without a port may).
  for (const std::string& line : Platform::Fs::SplitLines(Platform::Fs::ReadAll(file)))
    if (line.rfind(account + "\t", 0) == 0) std::abort();
  Fuzz::Reached("a processed list carried over");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a tracking list saved and read back", "a processed list carried over"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = Fuzz::Bytes(data + 1, size - 1);
  if (data[0] % 2 == 0)
    TrackingList(bytes);
  else
    ProcessedList(bytes);
  return 0;
}
