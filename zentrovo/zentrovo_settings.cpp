/*
 * Loads and saves the program's settings, and packs them for a mail check. Reading starts from the
 * struct's defaults and lets a stored value replace one only if it passes the field's limits, so a
 * bad entry never stops start-up. Ordinary values go through the registry layer, whose errors are
 * caught here, while the password goes through the secret store under its own key.
 */
#include "zentrovo/zentrovo_settings.h"

#include "common/main_program_settings.h"
#include "common/text_scan.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "zentrovo/mail_log.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/secret_store.h"

namespace {

constexpr const char* kPasswordKey = "POP3 Password";
constexpr size_t kLongestStored = 259;

// A registry error and a text over 259 bytes both come back as nullopt, so callers treat them like
// a value that was never stored.
std::optional<std::string> Stored(const SettingField& field, bool path = false) {
  std::optional<std::string> value;
  Platform::CatchVbError(
      [&] {
        value = path ? Platform::Registry::ReadPath(kZentrovoKey, field.name)
                     : Platform::Registry::ReadString(kZentrovoKey, field.name);
      },
      [](const Platform::VbError&) {});
  if (value && value->size() > kLongestStored) value.reset();
  return value;
}

void ReadNumber(const SettingField& field, int& out) {
  if (const auto text = Stored(field)) {
    int n = 0;
    // Text that doesn't parse counts as 0. Where the range starts at 1, as for the port, that is
    // rejected and the default stays; for a flag, 0 is in range and means off.
    if (!TextScan(*text).Int(n)) n = 0;
    if (n >= field.low && n <= field.high) out = n;
  }
}

// Goes through an int so that flags share the range check: a stored "2" exceeds the high of 1 and
// leaves the flag as it was.
void ReadFlag(const SettingField& field, bool& out) {
  int n = out ? 1 : 0;
  ReadNumber(field, n);
  out = n != 0;
}

void ReadText(const SettingField& field, std::string& out, bool path = false) {
  // An empty stored text passes the length check and replaces the default. Lengths are counted in
  // bytes, not characters.
  if (const auto text = Stored(field, path); text && text->size() <= static_cast<size_t>(field.high)) out = *text;
}

}  // namespace

std::string MainProgramTrackingFolder() {
  const MainProgramPath found = ReadMainProgramPath("MainDataPath");
  const std::optional<std::string>& path = found.path;
  // The empty check also guards the back() call below, which needs at least one character.
  if (!found.edition || !path || path->empty() || path->size() > kLongestStored) return "";
  std::string folder = *path;
  // "/data" and "/data/" both end up as "/data/FileData/".
  if (folder.back() != '/') folder += '/';
  return folder + "FileData/";
}

ZentrovoSettings ReadZentrovoSettings(bool& keyringAnswered) {
  using namespace ZentrovoSetting;
  ZentrovoSettings s;
  // Must come before the stored folder is read, which then overrides it.
  s.trackingFolder = MainProgramTrackingFolder();
  ReadText(kTrackingFolder, s.trackingFolder, true);
  ReadText(kServer, s.server);
  ReadText(kUser, s.user);
  ReadNumber(kCheckRate, s.checkRate);
  ReadNumber(kTimeout, s.timeout);
  ReadFlag(kAutoStart, s.autoStart);
  ReadFlag(kAutoRemove, s.vesselAutoRemove);
  ReadNumber(kRemoveAfter, s.removeAfterDays);
  ReadFlag(kGenerateRoutes, s.generateRoutes);
  ReadNumber(kPort, s.port);
  ReadFlag(kAllowPlain, s.allowPlainLogin);
  ReadText(kCaFile, s.caFile, true);
  ReadText(kServiceSender, s.serviceSender);
  keyringAnswered = true;
  if (const auto password = GetSecretStore().Read(kPasswordKey, keyringAnswered);
      password && password->size() <= static_cast<size_t>(kPassword.high))
    s.password = *password;
  return s;
}

bool WriteProgramSetting(const std::string& program, const std::string& name, const std::string& text) {
  return Platform::CatchVbError(
      [&] { Platform::Registry::WriteString("Software\\Kestavo Lumbrine Ltd\\" + program, name, text); },
      [](const Platform::VbError&) {});
}

bool WriteProgramPath(const std::string& name, const std::string& path) {
  return Platform::CatchVbError([&] { Platform::Registry::WritePath(kZentrovoKey, name, path); },
                                [](const Platform::VbError&) {});
}

bool WritePassword(const std::string& password) { return GetSecretStore().Write(kPasswordKey, password); }

// The check rate and Auto Start are not passed on, as they govern when checks run; the last two
// paths come from the mail modules' defaults, not from the settings.
MailCheckSettings CheckSettings(const ZentrovoSettings& s) {
  MailCheckSettings c;
  c.server = s.server;
  c.port = s.port;
  c.user = s.user;
  c.password = s.password;
  c.timeoutSeconds = s.timeout;
  c.allowPlainLogin = s.allowPlainLogin;
  c.caFile = s.caFile;
  c.serviceSender = s.serviceSender;
  c.trackingFolder = s.trackingFolder;
  c.vesselAutoRemove = s.vesselAutoRemove;
  c.removeAfterDays = s.removeAfterDays;
  c.generateRoutes = s.generateRoutes;
  c.processedFile = ProcessedMail::DefaultFile();
  c.mailLogFolder = MailLog::DefaultFolder();
  return c;
}
