// Zentrovo's settings: text values under the program's key (the registry
// mapping puts them in Kestavo Lumbrine Ltd/Zentrovo.ini), except the
// password, which lives in the keyring. The
// tracking folder defaults to the main program's "MainDataPath" +
// "FileData/".
#pragma once

#include <string>
#include <vector>

#include "zentrovo/mail_check.h"

struct ZentrovoSettings {
  std::string trackingFolder;  // native, ends with "/" when set
  std::string server;
  std::string user;
  std::string password;
  int checkRate = 5;  // minutes
  int timeout = 60;   // seconds
  bool autoStart = false;
  bool vesselAutoRemove = false;
  int removeAfterDays = 7;
  bool generateRoutes = false;
  int port = 110;
  bool allowPlainLogin = false;
  std::string caFile;
  std::string serviceSender;
};

// One setting of the table: its value name, and for numbers their range;
// texts their longest length.
struct SettingField {
  const char* name;
  int low;
  int high;  // for texts: the longest length
  bool number;
};

namespace ZentrovoSetting {
constexpr SettingField kTrackingFolder{"Tracking File Folder", 0, 256, false};
constexpr SettingField kServer{"POP3 Email Server", 0, 128, false};
constexpr SettingField kUser{"POP3 User Name", 0, 128, false};
constexpr SettingField kPassword{"POP3 Password", 0, 64, false};
constexpr SettingField kCheckRate{"POP3 Check Rate", 1, 1440, true};
constexpr SettingField kTimeout{"POP3 Timeout", 1, 300, true};
constexpr SettingField kAutoStart{"Auto Start", 0, 1, true};
constexpr SettingField kAutoRemove{"Vessel Auto Remove", 0, 1, true};
constexpr SettingField kRemoveAfter{"Remove After (Days)", 1, 366, true};
constexpr SettingField kGenerateRoutes{"Generate Routes", 0, 1, true};
constexpr SettingField kPort{"POP3 Port", 1, 65535, true};
constexpr SettingField kAllowPlain{"Allow Login Without Encryption", 0, 1, true};
constexpr SettingField kCaFile{"CA File", 0, 256, false};
constexpr SettingField kServiceSender{"Tracking Service Sender", 0, 128, false};
}  // namespace ZentrovoSetting

constexpr const char* kZentrovoKey = "Software\\Kestavo Lumbrine Ltd\\Zentrovo";

// The main program's data folder + "FileData/", from its Pelvoran edition's
// settings, else its Dasmira edition's; "" when neither has "MainDataPath".
std::string MainProgramTrackingFolder();

// The defaults, the main program's folder, then every stored value that
// reads (a number at the start of its text and within its range, a text
// within its length; others keep the default); the password from the
// keyring. `keyringAnswered` is false when no keyring answered.
ZentrovoSettings ReadZentrovoSettings(bool& keyringAnswered);

// Writes one text value under "Software\Kestavo Lumbrine Ltd\<program>";
// false when it could not be written.
bool WriteProgramSetting(const std::string& program, const std::string& name, const std::string& text);

// Writes a folder or file setting as the file system names it.
bool WriteProgramPath(const std::string& name, const std::string& path);

// Stores the password in the keyring; false when no keyring took it.
bool WritePassword(const std::string& password);

// The settings of one mail check.
MailCheckSettings CheckSettings(const ZentrovoSettings& s);
