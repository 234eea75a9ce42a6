/*
 * Receives targets from another program and keeps them in the one table that Dde() returns. A
 * command arrives through the server's OnExecute, goes to ExecuteDdeCommand and, for a position,
 * on to StorePosition, which fills the entry field by field. Storing draws nothing: the timer's
 * tick redraws the chart while the feed is online. Positions are refused until BEGINTRANS or the
 * menu has put the feed online. StartDdeFeed sets up server and timer, and the options dialog
 * changes the same state through ApplyDdeOptions.
 */
#include "velkar/targets/dde_feed.h"

#include <QTimer>

#include <charconv>
#include <cmath>
#include <memory>

#include "platform/error_once.h"
#include "platform/errors.h"
#include "platform/ipc.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/targets/frm_comm_dde.h"
#include "velkar/targets/target_bounds.h"

namespace Targets {

namespace {

namespace Mb = Platform::Mb;
const char* const kTitle = "Quorvel DDE";

// Empty until StartDdeFeed and again after ResetDde, as is the timer below, so users test it
// first.
std::unique_ptr<Platform::Ipc::TopicServer>& Server() {
  static std::unique_ptr<Platform::Ipc::TopicServer> server;
  return server;
}

std::unique_ptr<QTimer>& Timer() {
  static std::unique_ptr<QTimer> timer;
  return timer;
}

// Takes off blanks and tabs but not line breaks; a number field with a line break is therefore
// refused.
std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Changes ASCII letters only, so command words match in either case whatever the locale.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The fields of a POSITION command read one by one; each step stores before
// the next field is read.
class Fields {
 public:
  explicit Fields(const std::string& parameters) : m_text(parameters) {}
  // The next comma-separated field; false when there is none.
  bool Next(std::string& field) {
    // A trailing comma still yields a last, empty field: "5," gives "5", then "", then false.
    if (m_done) return false;
    const std::size_t comma = m_text.find(',', m_at);
    if (comma == std::string::npos) {
      field = m_text.substr(m_at);
      m_done = true;
    } else {
      field = m_text.substr(m_at, comma - m_at);
      m_at = comma + 1;
    }
    return true;
  }
  bool Number(double& value) {
    std::string field;
    return Next(field) && ParseDdeNumber(field, value);
  }
  // The name runs to the next comma: it must be followed by the flag field.
  bool Name(std::string& name) {
    // The name is kept as sent, blanks included, and may be empty.
    if (m_done) return false;
    const std::size_t comma = m_text.find(',', m_at);
    if (comma == std::string::npos) return false;
    name = m_text.substr(m_at, comma - m_at);
    m_at = comma + 1;
    return true;
  }

 private:
  std::string m_text;
  std::size_t m_at = 0;
  bool m_done = false;
};

// A parse error: counted; after more than ten, "Keep trying?".
void ParseError() {
  DdeState& s = Dde();
  // The eleventh error brings the question. Either answer sets the count back to 0, so after a Yes
  // another ten errors pass silently.
  if (++s.ParseErrors <= 10) return;
  const int answer = Platform::GetPrompter().MsgBox(
      "A number of errors have occurred during DDE parsing.\n                Keep trying?",
      Mb::YesNo | Mb::Question, kTitle);
  if (answer == Mb::No) s.Online = false;
  s.ParseErrors = 0;
}

// Stores the POSITION command's fields; false at a parse error.
bool StorePosition(const std::string& parameters, char flag) {
  DdeState& s = Dde();
  Fields f(parameters);
  double n = 0;
  // Targets are numbered from 1 and must be whole: "101" gives index 100, while "0", "102" and
  // "2.5" are refused before the table is touched.
  if (!f.Number(n) || n != std::trunc(n) || n < 1 || n > kDdeSlots) return false;
  const auto index = static_cast<int16_t>(n - 1);
  // Raised before the other fields are read, so it may name an entry whose position never came;
  // Received tells the two apart.
  if (index > s.HighestDde) s.HighestDde = index;
  DdeTargetRecord& t = s.Targets[static_cast<std::size_t>(index)];
  // Each field is taken when it is a number within its bounds; one beyond
  // them is a parse error like a word, and the fields before it stay.
  double value = 0;
  // Degrees are stored as seconds of arc: 50.5 becomes 181800. Each coordinate is tested with the
  // other at 0, so it is judged alone.
  if (!f.Number(value) || !IsPositionOnGlobe(GeoPosition{0.0, value * 3600.0})) return false;
  t.Position.wgs84.lat = value * 3600.0;
  if (!f.Number(value) || !IsPositionOnGlobe(GeoPosition{value * 3600.0, 0.0})) return false;
  t.Position.wgs84.lon = value * 3600.0;
  // Set once both coordinates are stored. A later bad field is still a parse error, but the target
  // is shown with its new position and its former speed, course or name.
  t.Received = true;
  if (!f.Number(value) || !IsTargetSpeed(value)) return false;
  t.Speed = value;
  if (!f.Number(value) || !IsTargetCourse(value)) return false;
  t.Course = value;
  std::string name;
  if (!f.Name(name)) return false;
  t.Name = name;
  // The flag works as a latch: the first "1" shows the message, further ones stay silent, and a
  // command with another flag, or one arriving while the option is off, arms it again.
  if (flag != '1' || !s.ShowParseErrors) {
    t.ErrorFlag = 0;
  } else if (t.ErrorFlag == 0) {
    // Set before the message box opens, so a repeated error arriving meanwhile does not open a
    // second one.
    t.ErrorFlag = -1;
    // A copy, so that the zoom goes to the place of the report even if the entry changes while the
    // question is open.
    const PositionRecord where = t.Position;
    const int answer = Platform::GetPrompter().MsgBox("'" + name + "' has reported an error!\nZoom to target?",
                                                      Mb::YesNo, Globals::S().ProgramTitle);
    if (answer == Mb::Yes) Zooming::ZoomToChart(where);
  }
  return true;
}

}  // namespace

DdeState& Dde() {
  static DdeState state;
  return state;
}

void ResetDde() {
  Server().reset();
  Timer().reset();
  Dde() = DdeState{};
}

bool ParseDdeNumber(const std::string& text, double& value) {
  const std::string field = Trim(text);
  if (field.empty()) return false;
  const char* begin = field.data();
  const char* end = begin + field.size();
  // std::from_chars does not accept a leading plus sign.
  if (*begin == '+') ++begin;
  // Plain decimals only: no hexadecimal, infinity or "not a number".
  for (const char* p = begin; p < end; ++p)
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == 'e' || *p == 'E'))
      return false;
  // The value may be used only when the result is true: "1-2" stores 1 before it is refused for
  // the rest of the text. An overflowing number such as "1e999" is refused by the error code.
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  return error == std::errc() && stop == end && std::isfinite(value);
}

// The text is also kept in the state, so one set before the server exists is handed over when
// StartDdeFeed creates it.
void SetDataBuffer(const std::string& text) {
  Dde().DataBuffer = text;
  if (Server()) Server()->SetItem("DataBuffer", text);
}

void SetDdeOnline(bool online) { Dde().Online = online; }

// The word is what stands before the first comma. "POSITION,3,50.5,-1.25,12,90,BUOY,1" fills index
// 2 with latitude 181800, longitude -4500, speed 12 and course 90, and its last character is the
// error flag.
bool ExecuteDdeCommand(const std::string& command) {
  DdeState& s = Dde();
  const std::size_t comma = command.find(',');
  const std::string word = Upper(command.substr(0, comma));
  const std::string parameters = comma == std::string::npos ? std::string() : command.substr(comma + 1);
  if (word == "BEGINTRANS") {
    s.ParseErrors = 0;
    s.ActiveDde = -1;
    SetDataBuffer("GO");
    // Without a chart the online flag is left as it was, so positions stay refused if the feed was
    // offline.
    if (Chart::IsNoChart()) {
      Platform::GetPrompter().MsgBox(
          "    DDE Data source has requested communication.\nData will be available when you have loaded a chart.",
          Mb::OKOnly | Mb::Information, kTitle);
    } else {
      s.Online = true;
      MainMenus::SetChecked("mnuDDE", 0, true);
    }
    return true;
  }
  if (word == "ENDTRANS") {
    Platform::GetPrompter().MsgBox("The DDE link has been closed down by the data source.",
                                   Mb::OKOnly | Mb::Exclamation, kTitle);
    s.Online = false;
    s.ParseErrors = 0;
    return true;
  }
  // An unknown word is answered as processed and does not count as a parse error.
  if (word != "POSITION") return true;
  // Refused without counting, so a source that goes on sending while offline does not bring up the
  // question.
  if (!s.Online) return false;
  if (StorePosition(parameters, command.empty() ? '\0' : command.back())) return true;
  ParseError();
  return false;
}

void SetDdeInterval(int32_t ms) {
  // Stored even without a timer; StartDdeFeed applies it once the timer exists.
  Dde().IntervalMs = ms;
  if (!Timer()) return;
  if (ms <= 0) {
    Timer()->stop();
  } else {
    Timer()->start(ms);
  }
}

void UpdateDdeTick() {
  if (Dde().Online) ChartDisplay::RedrawChartView();
}

void StartDdeFeed() {
  if (!Timer()) {
    Timer() = std::make_unique<QTimer>();
    QObject::connect(Timer().get(), &QTimer::timeout, [] {
      // An exception must not leave a slot and enter Qt's event loop.
      Platform::CatchVbError([] { UpdateDdeTick(); },
                             [](const Platform::VbError& e) { Platform::ReportToTail("tmrUpdateDDE", e); });
    });
    SetDdeInterval(Dde().IntervalMs);
  }
  // A start-up serves the topic afresh, in the runtime folder of now.
  Server() = std::make_unique<Platform::Ipc::TopicServer>("Velkar", "QXDDE");
  // The handlers and the data item are set before Listen, so the first connection already finds
  // them.
  Server()->OnConnect = [] { SetDataBuffer("READY"); };
  Server()->OnExecute = [](const std::string& command) {
    bool processed = false;
    // No error leaves the handler: a failure is reported and answered as not processed.
    Platform::ErrorTail("FrmCommDDE", [&] { processed = ExecuteDdeCommand(command); });
    return processed;
  };
  Server()->SetItem("DataBuffer", Dde().DataBuffer);
  if (const auto refused = Server()->Listen()) {
    Platform::ReportToTail("FrmCommDDE", Platform::VbError(75, "The DDE target feed cannot be served: " + *refused));
  }
}

Platform::Ipc::TopicServer* DdeServer() { return Server().get(); }

DdeOptionTexts DdeOptionsNow() {
  const DdeState& s = Dde();
  DdeOptionTexts t;
  t.labels = s.Labels;
  t.parseErrors = s.ShowParseErrors;
  t.predictors = s.Predictors;
  // Shown counting from 1, so no active target (-1) appears as "0", which ApplyDdeOptions turns
  // back into -1.
  t.activeTarget = Vb::CStr(s.ActiveDde + 1);
  t.interval = Vb::Str(s.IntervalMs);
  t.predictorTime = Vb::Str(s.PredictorMinutes);
  return t;
}

// An empty text keeps the present setting. An interval of fewer than three characters is ignored
// too: "50" changes nothing, "500" is applied, and "000" stops the timer.
void ApplyDdeOptions(const DdeOptionTexts& t) {
  DdeState& s = Dde();
  s.Labels = t.labels;
  s.ShowParseErrors = t.parseErrors;
  s.Predictors = t.predictors;
  if (!t.predictorTime.empty()) s.PredictorMinutes = static_cast<float>(Vb::Val(t.predictorTime));
  if (!t.activeTarget.empty()) s.ActiveDde = static_cast<int16_t>(Vb::Val(t.activeTarget) - 1);
  if (t.interval.size() >= 3) SetDdeInterval(Vb::CLng(Vb::Val(t.interval)));
}

void ShowDDEOptions() {
  FrmCommDDE form;
  form.Load(DdeOptionsNow());
  Platform::GetPrompter().ShowModal(&form, "FrmCommDDE");
  // The form is only hidden by its buttons, so its texts can still be read here.
  if (form.Tag() == "OK") ApplyDdeOptions(form.Texts());
}

}  // namespace Targets
