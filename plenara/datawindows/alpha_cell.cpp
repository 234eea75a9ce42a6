/*
 * Builds cells for the host and turns a cell's current value into display text. AlphaCellText
 * reads through the stored pointer at the time of the call, so one cell follows the host's
 * variable without being rebuilt. The path runs from the kind to the typed reference, the no-data
 * test and the formatting, with units appended last. Double cells take an extra step, in which the
 * unit format converts the value and may override the cell's width, decimals and units.
 */
#include "plenara/datawindows/alpha_cell.h"

#include <cfloat>
#include <cstdio>
#include <utility>

#include "common/angle.h"
#include "common/clock_functions.h"
#include "common/number_format.h"
#include "plenara/units/plenara_units.h"

namespace {

constexpr const char* kNoData = "?";

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  // The first pass only measures. The buffer gets one byte more for the terminator, which the
  // final resize drops again.
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<size_t>(n));
  return text;
}

// A number in a field of `width` characters (the shared fixed-width text),
// or with `decimals` places when the width is free.
std::string NumberText(double value, int width, int decimals) {
  if (width > 0) return FormatNumber(value, static_cast<unsigned>(width), decimals, false, false);
  return Printf("%.*f", decimals < 0 ? 0 : decimals, value);
}

std::string WithUnits(std::string text, const std::string& units) {
  if (units.empty()) return text;
  return text + " " + units;
}

// Dates, angles and times return their own text and ignore the cell's width and decimals. The
// other formats adjust the local copies and go on to NumberText, so the cell itself stays
// unchanged.
std::string DoubleText(const AlphaCell& cell, double value, double latitude) {
  using namespace PlenaraUnits;
  int width = cell.width;
  int decimals = cell.decimals;
  std::string units = cell.units;
  switch (cell.unitFormat) {
    case UF_DATE: {
      int dayOfYear = 0, year = 0;
      SecondsToDate(value, &dayOfYear, &year, nullptr);
      return WithUnits(FormatDayOfYear(dayOfYear, year, GetDateFormatPreference()), units);
    }
    case UF_LATITUDE: return WithUnits(FormatAngle(value, 0x2008), units);
    case UF_LONGITUDE: return WithUnits(FormatAngle(value, 0x2010), units);
    case UF_BEARING: return WithUnits(FormatAngle(value, 0x2002), units);
    case UF_SIGNED_ANGLE: return WithUnits(FormatAngle(value, 0x2001), units);
    // Only the value is converted here; the unit text remains the one the host put in the cell.
    // With 0.3048 metres per unit, 3.048 becomes 10.
    case UF_LENGTH: value /= GetMetresPerUnit(); break;
    case UF_TENSION:
      // The tension layout is fixed, so a width or decimals set by the host has no effect.
      width = 5, decimals = 1;
      value = ConvertTension(value);
      units = TensionUnitText();
      break;
    case UF_TIME: return WithUnits(FormatSecondsOfDay(value, GetTimeFormatPreference()), units);
    case UF_WEIGHT:
      if (GetWeightMode() == 1) value = KilogramsToPounds(value);
      units = WeightUnitText();
      break;
    case UF_TEMPERATURE:
      width = 6, decimals = 2;
      if (GetTemperatureMode() == 1) {
        value = CelsiusToFahrenheit(value);
        // The literal is split because a hex escape takes in every hex digit that follows, and F
        // (like C below) is one.
        units = "\xB0" "F";
      } else {
        units = "\xB0" "C";
      }
      break;
    case UF_PRESSURE:
      width = 7, decimals = 2;
      if (GetPressureMode() == 1) value = BarToKgPerCm2(value, latitude);
      units = PressureUnitText();
      break;
    case UF_WIDTH8: width = 8, decimals = 1; break;
    case UF_DEGREES:
      // The width leaves room for three digits, the point and the decimals: 2 decimals give 6, as
      // in "359.25", and none give 3, as in "359".
      width = decimals ? decimals + 4 : 3;
      units = "\xB0";
      break;
    default: break;  // the value as it is
  }
  return WithUnits(NumberText(value, width, decimals), units);
}

// The "%*d" family: the value in the cell's width, or as it is.
template <typename T>
std::string IntegerText(const AlphaCell& cell, const char* withWidth, const char* free, T value) {
  return WithUnits(cell.width ? Printf(withWidth, cell.width, value) : Printf(free, value), cell.units);
}

std::string TextOf(const AlphaCell& cell, const std::string& text) {
  if (cell.Kind() == AK_TITLE || cell.width <= 0) return text;
  // The width is both minimum and maximum: at 5, "Heading" is cut to "Headi" and "Hi" gets three
  // blanks in front. It counts bytes, not characters.
  return Printf("%*.*s", cell.width, cell.width, text.c_str());
}

template <typename T>
const T* Ref(const AlphaCell& cell) {
  // The outer pointer is null when the cell holds another type, the inner one when the host gave a
  // null reference. Callers treat both alike and show nothing.
  const T* const* p = std::get_if<const T*>(&cell.value);
  return p ? *p : nullptr;
}

// An integer cell: "?" for the kind's no-data value, else "%*d" and the like.
template <typename T, typename Shown>
std::string IntegerCell(const AlphaCell& cell, T noData, const char* withWidth, const char* free) {
  const T* v = Ref<T>(cell);
  if (!v) return {};
  // The test uses the stored type, before the cast. The "?" gets neither padding nor units.
  return *v == noData ? kNoData : IntegerText(cell, withWidth, free, static_cast<Shown>(*v));
}

}  // namespace

bool AlphaCell::IsText() const {
  // A separator is known by its whole code, since its low nine bits alone leave 256.
  if (code == kAlphaSeparator) return false;
  const int kind = Kind();
  // The first range relies on kinds 1 to 10 being consecutive; a kind inserted among them would
  // count as text.
  return (kind >= AK_DOUBLE && kind <= AK_TEXT) || kind == AK_HEX || kind == AK_LABEL || kind == AK_TITLE;
}

bool AlphaCell::IsLamp() const {
  const int kind = Kind();
  return code != kAlphaSeparator && (kind == AK_LAMP || kind == AK_LAMP_INVERSE || kind == AK_LAMP2);
}

AlphaCell AlphaCell::Label(std::string text, int align) {
  AlphaCell cell;
  cell.code = AK_LABEL;
  cell.align = align;
  cell.value = std::move(text);
  return cell;
}

AlphaCell AlphaCell::Title(std::string text, int align) {
  AlphaCell cell = Label(std::move(text), align);
  // 257 needs the ninth bit of the kind mask: cut to eight bits it would read as 1, a double cell.
  cell.code = AK_TITLE;
  return cell;
}

AlphaCell AlphaCell::Text(std::string text, int align) {
  AlphaCell cell = Label(std::move(text), align);
  cell.code = AK_TEXT;
  return cell;
}

AlphaCell AlphaCell::Double(const double* value, int unitFormat, int width, int decimals, std::string units,
                            int align) {
  AlphaCell cell = Number(AK_DOUBLE, value, width, decimals, std::move(units), align);
  cell.unitFormat = unitFormat;
  return cell;
}

// The kind and the pointer type are not checked against each other here. AK_SHORT with an int32_t
// pointer, for instance, builds a cell whose text is empty.
AlphaCell AlphaCell::Number(int kind, AlphaValue value, int width, int decimals, std::string units, int align) {
  AlphaCell cell;
  cell.code = kind;
  cell.align = align;
  cell.width = width;
  cell.decimals = decimals;
  cell.value = std::move(value);
  cell.units = std::move(units);
  return cell;
}

AlphaCell AlphaCell::Lamp(int kind, const uint8_t* value, int align) {
  AlphaCell cell;
  cell.code = kind;
  cell.align = align;
  cell.value = value;
  return cell;
}

AlphaCell AlphaCell::Button(std::string label, int id, int align) {
  AlphaCell cell = Label(std::move(label), align);
  // This takes the cell out of the text kinds, so AlphaCellText gives "" for a button and its
  // label has to be read from the value.
  cell.code = AK_BUTTON;
  cell.buttonId = id;
  return cell;
}

AlphaCell AlphaCell::Separator() {
  AlphaCell cell;
  cell.code = kAlphaSeparator;
  return cell;
}

AlphaCell AlphaCell::Blank() {
  AlphaCell cell;
  cell.code = AK_BLANK;
  return cell;
}

std::string AlphaCellText(const AlphaCell& cell, double latitude) {
  if (!cell.IsText()) return {};
  switch (cell.Kind()) {
    case AK_DOUBLE: {
      const double* v = Ref<double>(cell);
      if (!v) return {};
      // The no-data value is compared exactly and before any unit conversion, which could turn it
      // into an ordinary-looking number.
      return *v == DBL_MAX ? kNoData : DoubleText(cell, *v, latitude);
    }
    case AK_FLOAT: {
      const float* v = Ref<float>(cell);
      if (!v) return {};
      if (*v == FLT_MAX) return kNoData;
      const double d = *v;
      // Float cells ignore the unit format: the value is printed as stored, with the cell's own
      // decimals and units.
      return WithUnits(cell.width ? Printf("%*.*f", cell.width, cell.decimals, d) : Printf("%.*f", cell.decimals, d),
                       cell.units);
    }
    case AK_INT: return IntegerCell<int32_t, int>(cell, INT32_MAX, "%*d", "%d");
    // Here -1 means no data, so 2147483647 is printed as a number, the reverse of AK_INT.
    case AK_INT_MINUS1: return IntegerCell<int32_t, int>(cell, -1, "%*d", "%d");
    case AK_LONG: return IntegerCell<int32_t, int>(cell, INT32_MAX, "%*d", "%d");
    case AK_ULONG: return IntegerCell<uint32_t, unsigned>(cell, UINT32_MAX, "%*u", "%u");
    case AK_SHORT: return IntegerCell<int16_t, int>(cell, INT16_MAX, "%*d", "%d");
    case AK_USHORT: return IntegerCell<uint16_t, unsigned>(cell, UINT16_MAX, "%*u", "%u");
    // "%x" rather than "%.x", whose zero precision prints nothing for 0.
    case AK_HEX: return IntegerCell<int32_t, unsigned>(cell, INT32_MAX, "%*x", "%x");
    case AK_TEXT_REF: {
      const std::string* v = Ref<std::string>(cell);
      return v ? TextOf(cell, *v) : std::string();
    }
    default: {  // 10, 24, 257: the cell's own text
      const std::string* v = std::get_if<std::string>(&cell.value);
      return v ? TextOf(cell, *v) : std::string();
    }
  }
}

bool AlphaLampGreen(const AlphaCell& cell) {
  const uint8_t* v = Ref<uint8_t>(cell);
  if (!v) return false;
  // Each kind has exactly one green value, so a byte of 2 is not green for either. A missing
  // reference is not green even for the inverse lamp.
  return cell.Kind() == AK_LAMP_INVERSE ? *v == 0 : *v == 1;
}
