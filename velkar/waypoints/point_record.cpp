#include "velkar/waypoints/point_record.h"

#include <cmath>
#include <string>

#include "platform/errors.h"

void WritePointRecord(DbText::Writer& file, const PointRecord& record, bool endLine) {
  file.Text(record.Name);
  file.Integer(record.Number);
  file.Text(record.Description);
  // Every file of the system writes the latitude first.
  file.Double(record.Position.wgs84.lat);
  file.Double(record.Position.wgs84.lon);
  file.Integer(record.Icon);
  file.Integer(record.LabelMode);
  file.Single(record.AlarmRange);
  file.Integer(record.HasShiftData);
  file.Integer(record.Reserved);
  file.Text(record.Attachment);
  if (endLine) file.EndLine();
}

void ReadPointRecord(DbText::Reader& file, PointRecord& record) {
  // Read into a copy, so a record cut short leaves the caller's as it was.
  PointRecord r = record;
  r.Name = file.Text();
  r.Number = file.Int16();
  r.Description = file.Text();
  r.Position.wgs84.lat = file.Double();
  r.Position.wgs84.lon = file.Double();
  // A position off the globe (seconds of arc) is as unreadable as a word.
  if (!IsPositionOnGlobe(r.Position.wgs84))
    Platform::Raise(13, "Point \"" + r.Name + "\" has an impossible position");
  r.Icon = file.Int16();
  r.LabelMode = file.Int16();
  r.AlarmRange = file.Single();
  r.HasShiftData = file.Int16();
  r.Reserved = file.Int16();
  r.Attachment = file.Text();
  record = std::move(r);
}
