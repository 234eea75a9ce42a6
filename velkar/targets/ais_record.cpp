/*
 * Converts an AIS target record between its fixed-layout byte block and a struct of strings,
 * doubles and 16-bit integers. Three tables pair a block offset with a struct member, and decoding
 * and encoding loop over the same tables, so a field added as a row is handled both ways. A
 * shorter decode for chart drawing reads all the numbers but only the leading texts.
 */
#include "velkar/targets/ais_record.h"

#include <bit>
#include <cstddef>
#include <iterator>

#include "velkar/chartdisplay/fixed_fields.h"

namespace Targets {

namespace {

using Block = Communications::AisRecordBlock;

struct TextField {
  std::size_t offset, width;
  std::string AisTargetRecord::*member;
};

// The texts the chart drawing reads come first.
constexpr std::size_t kDrawnTexts = 2;
// The row order matters: the drawing decode stops after kDrawnTexts rows, so Mmsi and Name must
// stay first. Widths are in bytes.
constexpr TextField kTexts[] = {
    {AIS_MMSI, 16, &AisTargetRecord::Mmsi},
    {AIS_NAME, 24, &AisTargetRecord::Name},
    {AIS_IMO, 16, &AisTargetRecord::Imo},
    {AIS_CALL_SIGN, 8, &AisTargetRecord::CallSign},
    {AIS_SHIP_TYPE, 80, &AisTargetRecord::ShipType},
    {AIS_NAV_STATUS, 32, &AisTargetRecord::NavStatus},
    {AIS_UPDATE_TEXT, 24, &AisTargetRecord::UpdateText},
    {AIS_ACCURACY, 8, &AisTargetRecord::Accuracy},
    {AIS_FIX_DEVICE, 16, &AisTargetRecord::FixDevice},
    {AIS_SOG_TEXT, 8, &AisTargetRecord::SogText},
    {AIS_COG_TEXT, 8, &AisTargetRecord::CogText},
    {AIS_HEADING_TEXT, 8, &AisTargetRecord::HeadingText},
    {AIS_ROT_TEXT, 8, &AisTargetRecord::RotText},
    {AIS_LENGTH_TEXT, 8, &AisTargetRecord::LengthText},
    {AIS_WIDTH_TEXT, 8, &AisTargetRecord::WidthText},
    {AIS_DRAFT_TEXT, 8, &AisTargetRecord::DraftText},
    {AIS_DESTINATION, 24, &AisTargetRecord::Destination},
    {AIS_ETA, 16, &AisTargetRecord::Eta},
    {AIS_SPARE, 16, &AisTargetRecord::Spare},
};

struct DoubleField {
  std::size_t offset;
  double AisTargetRecord::*member;
};

constexpr DoubleField kDoubles[] = {
    {AIS_LATITUDE, &AisTargetRecord::Latitude}, {AIS_LONGITUDE, &AisTargetRecord::Longitude},
    {AIS_SOG, &AisTargetRecord::Sog},           {AIS_COG, &AisTargetRecord::Cog},
    {AIS_HEADING, &AisTargetRecord::Heading},
};

struct Int16Field {
  std::size_t offset;
  int16_t AisTargetRecord::*member;
};

constexpr Int16Field kInt16s[] = {
    {AIS_DIM_BOW, &AisTargetRecord::DimBow},       {AIS_DIM_STERN, &AisTargetRecord::DimStern},
    {AIS_DIM_PORT, &AisTargetRecord::DimPort},     {AIS_DIM_STARBOARD, &AisTargetRecord::DimStarboard},
    {AIS_HIGHLIGHT, &AisTargetRecord::Highlight},  {AIS_FIX_QUALITY, &AisTargetRecord::FixQuality},
    {AIS_CLASS_CODE, &AisTargetRecord::ClassCode},
};

void DecodeFields(const Block& block, AisTargetRecord& r, std::size_t texts) {
  for (std::size_t i = 0; i < texts; ++i) {
    const TextField& f = kTexts[i];
    // Trimmed in place: the record's texts keep their storage from one
    // fetch to the next.
    const std::string_view text(reinterpret_cast<const char*>(block.data() + f.offset), f.width);
    // In an 8-byte field holding two spaces, "AB" and four spaces, first is 2 and the last
    // non-space is at 3, so 3 - 2 + 1 = 2 characters are kept. Spaces inside the text stay.
    const std::size_t first = text.find_first_not_of(' ');
    std::string& field = r.*f.member;
    // An all-blank field has no first character. It is handled apart because substr would throw on
    // npos.
    if (first == std::string_view::npos)
      field.clear();
    else
      field.assign(text.substr(first, text.find_last_not_of(' ') - first + 1));
  }
  for (const DoubleField& f : kDoubles) r.*f.member = Communications::RecordDouble(block, f.offset);
  for (const Int16Field& f : kInt16s) r.*f.member = Communications::RecordInt16(block, f.offset);
}

}  // namespace

void DecodeAisRecord(const Block& block, AisTargetRecord& r) { DecodeFields(block, r, std::size(kTexts)); }

// The texts after the first two are not touched, so a reused record keeps whatever they held
// before.
void DecodeAisDrawnFields(const Block& block, AisTargetRecord& r) { DecodeFields(block, r, kDrawnTexts); }

AisTargetRecord DecodeAisRecord(const Block& block) {
  AisTargetRecord r;
  DecodeAisRecord(block, r);
  return r;
}

void EncodeAisRecord(const AisTargetRecord& record, Block& block) {
  for (const TextField& f : kTexts) {
    const std::string& text = record.*f.member;
    // Short text is padded with spaces, which decoding trims again; text longer than the field is
    // cut at its width.
    for (std::size_t i = 0; i < f.width; ++i)
      block[f.offset + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
  }
  for (const DoubleField& f : kDoubles) {
    const auto bits = std::bit_cast<uint64_t>(record.*f.member);
    // The lowest byte goes first whatever the machine's own order. The value 1.0 has the bits
    // 3FF0000000000000 in hex, so it is stored as six zero bytes, then F0 and 3F.
    for (std::size_t i = 0; i < 8; ++i) block[f.offset + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  for (const Int16Field& f : kInt16s) {
    // The unsigned copy keeps the bit pattern of negative numbers: -2 becomes FFFE in hex and is
    // stored as FE, FF.
    const auto bits = static_cast<uint16_t>(record.*f.member);
    block[f.offset] = static_cast<uint8_t>(bits & 0xFF);
    block[f.offset + 1] = static_cast<uint8_t>(bits >> 8);
  }
}

}  // namespace Targets
