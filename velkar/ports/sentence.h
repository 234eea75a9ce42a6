// The rules every instrument sentence handler shares: the checksum test, the
// field split, what counts as a number in a field, and how a handler fails.
// Sentences are 8-bit text; nothing here allocates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Sentence {

// Ends the handling of one sentence; what the handler stored before stays.
struct HandlerFailure {};

// True when the sentence carries "*" followed by two hexadecimal digits
// (either case) that equal the XOR of the characters between its first
// character and the "*".
bool IsNMEAChecksumValid(std::string_view sentence);
// True when the sentence has a "*" after its first character.
bool HasChecksumMark(std::string_view sentence);
// The checksum test as the polls apply it: a sentence with "*" must carry a
// valid checksum whatever the setting; one without passes only while the
// checksum setting is off.
bool PassesChecksum(std::string_view sentence, bool checksumSetting);

// The pieces of a sentence: piece 0 is the address before the first ",",
// piece k the k-th field; the checksum digits and the empty text between CR
// and LF count as pieces. A piece the split did not reach is empty.
inline constexpr int kMaxPieces = 22;
struct Pieces {
  std::array<std::string_view, kMaxPieces> piece{};
  int count = 0;  // pieces filled
  std::string_view operator[](int i) const { return i >= 0 && i < kMaxPieces ? piece[i] : std::string_view(); }
};
// Splits keeping pieces 0 to lastPiece (at most kMaxPieces - 1).
Pieces Split(std::string_view sentence, int lastPiece);
// The number of data fields: the commas before the "*" or the line end.
int DataFieldCount(std::string_view sentence);

// A field is numeric when its whole text is one number: blanks, a sign,
// digits with an optional fraction, an optional exponent.
bool IsNumeric(std::string_view field);
// The value of a numeric field; nullopt for any other.
std::optional<double> Num(std::string_view field);
// The number at the start of the field, blanks skipped; 0 when there is none.
double Value(std::string_view field);
// The value rounded half to even as a signed 16-bit number; out of range
// throws HandlerFailure.
int16_t Whole(double value);
// Strict conversions: throw HandlerFailure when the field is not numeric.
double StrictValue(std::string_view field);
int16_t StrictWhole(std::string_view field);

// The local clock (seconds since local midnight) and its whole second.
double LocalClock();
// The local year (of the same clock).
int LocalYear();
int32_t WholeSecond(double clock);
// Age in whole seconds of a stored whole second, taken across midnight.
int32_t AgeOf(int32_t second, double clock);

}  // namespace Sentence
