// CGridGeog ("Co-ordinates"): one position entered either as grid easting
// and northing or as latitude and longitude on the caller's projection; the
// other pair follows at once through the dialog's own point.
#pragma once

#include <QDialog>

#include <string>

#include "common/controls/angle_edit.h"
#include "common/controls/real_edit.h"
#include "geodetic/coords.h"
#include "geodetic/projection.h"
#include "geodetic/xy.h"
#include "outside/controls/buttons.h"


class CGridGeog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29014;
  explicit CGridGeog(QWidget* parent = nullptr);
  ~CGridGeog() override;

  void SetProjection(CProjection* projection);
  void SetGrid(const tagXYZ& grid);
  void SetGrid(const tagXY& grid);
  void SetGrid(double easting, double northing);
  void GetGrid(double* easting, double* northing, double* height) const;
  tagXYZ GetEngNngHt() const;
  tagXY GetEngNng() const;
  void SetEasting(double easting);
  double GetEasting() const { return m_point.GetEasting(); }
  void SetNorthing(double northing);
  double GetNorthing() const { return m_point.GetNorthing(); }
  void SetGeographicals(const tagXY& geographicals);
  void SetGeographicals(double latitude, double longitude);
  void SetGeographicals(double latitude, double longitude, double height);
  void GetGeographicals(double* latitude, double* longitude, double* height) const;
  tagXY GetLatLon() const;
  void SetGeographicalsByDegrees(double latitude, double longitude);
  void SetGeographicalsByDegrees(double latitude, double longitude, double height);
  void GetGeographicalsByDegrees(double* latitude, double* longitude, double* height) const;

  // Replaces the caption when not empty.
  std::string m_Caption;

  // Runs the dialog through the prompter: IDOK (1) or IDCANCEL (2). OK is
  // refused, with a message, while the position has no grid form on the
  // projection (outside its range) or no geographicals.
  int DoModal();
  // Whether the position holds both its pairs.
  bool IsValid() const { return m_point.IsValid(); }
  void Display();
  void OnEditUpdate();
  void OnGeogPreference();

 protected:
  void showEvent(QShowEvent* event) override;
  void accept() override;

 private:
  void OnInitDialog();

  CCoords m_point;
  CDistanceEdit* m_easting;
  CDistanceEdit* m_northing;
  CAngleEdit* m_latitude;
  CAngleEdit* m_longitude;
  CComputeStatus* m_compute;
  CGeogPreference* m_preference;
};
