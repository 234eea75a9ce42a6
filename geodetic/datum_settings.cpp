// Reading the geodetic set-up back from the "Settings" section (the writers
// are the SaveSettings of each class), applying a loaded datum, starting the
// shift grids' loaders and one point through the datum.
#include <optional>
#include <string>

#include "common/data_folders.h"
#include "common/settings.h"
#include "geodetic/datum.h"

namespace {

constexpr const char* kSection = "Settings";

// "key" or "key suffix".
std::string Key(const char* key, const char* suffix) {
  std::string name = key;
  if (suffix && *suffix) name += std::string(" ") + suffix;
  return name;
}

std::string Text(const char* key, const char* suffix, const std::string& fallback) {
  return CSettings::GetString(kSection, Key(key, suffix).c_str(), fallback.c_str());
}

}  // namespace

void CSpheroid::LoadSettings(const char* suffix) {
  const std::string name = Text("Spheroid Name", suffix, "WGS 84");
  const std::string country = Text("Spheroid Country", suffix, "");
  FindByName(name.c_str(), country.c_str());
}

void CProjection::LoadSettings(const char* suffix) {
  if (m_spheroid) m_spheroid->LoadSettings(suffix);
  const std::string name = Text("Projection Name", suffix, GetUTMZoneName(31));
  const std::string country = Text("Projection Country", suffix, "North of Equator");
  const int type = CSettings::GetInt(kSection, Key("Projection Type", suffix).c_str(), PROJ_UTM);
  // The spheroid just read stays: the projection is rebuilt on it.
  if (type > 0) FindByNames(name.c_str(), country.c_str(), type, 1);
}

void CDatum::LoadSettings() {
  CSpheroid::LoadSettings("(From)");
  m_fromProjection.LoadSettings("(From)");
  if (m_toSpheroid) m_toSpheroid->LoadSettings(nullptr);
  if (m_toProjection) m_toProjection->LoadSettings(nullptr);
  m_type = CSettings::GetInt(kSection, "Datum Type", DATUM_WGS84);
  m_direction = CSettings::GetInt(kSection, "Datum Direction", 1) == -1 ? -1 : 1;
  m_number = CSettings::GetInt(kSection, "Datum Number", 2);
  m_fileTitle = CSettings::GetString(kSection, "Datum File Name", "");
  Apply();
  StartGridLoaders();
}

bool CDatum::Apply() {
  switch (m_type) {
    case DATUM_NONE:
      if (m_toSpheroid) {
        *m_toSpheroid = FromSpheroid();
        if (m_toProjection) m_toProjection->ComputeConstants();
      }
      return true;
    case DATUM_USER:
    case DATUM_LATLON:
    case DATUM_GRID: {
      // The file sets its own type and a forward direction; the stored
      // selection stands, the file name too when the file can't be read.
      const int type = m_type, number = m_number, direction = m_direction;
      const std::string title = m_fileTitle;
      const bool loaded = m_type == DATUM_USER     ? LoadHelmertFile(title.c_str())
                          : m_type == DATUM_LATLON ? LoadLatLonShiftFile(title.c_str())
                                                   : LoadGridShiftFile(title.c_str());
      m_type = type;
      m_number = number;
      m_direction = direction;
      if (!loaded) m_fileTitle = title;
      return loaded;
    }
    default: {
      // The row sets both spheroids and, reversed, exchanges the two sides'
      // projections; the projections read from the settings are the ones
      // saved with the datum already applied, so they stay as they are.
      const CProjection from = m_fromProjection;
      const std::optional<CProjection> to =
          m_toProjection ? std::optional<CProjection>(*m_toProjection) : std::nullopt;
      const bool done = SetDatum(m_type, m_number, m_direction);
      m_fromProjection = from;
      m_fromProjection.SetSpheroid(this);
      if (to) {
        *m_toProjection = *to;
        m_toProjection->SetSpheroid(m_toSpheroid);
      }
      return done;
    }
  }
}

int CDatum::StartGridLoaders() {
  const std::string folder = GetGlobalDataPath();
  int started = 0;
  // The flag is raised here, before the thread runs, so that a caller
  // asking at once sees the load under way.
  if (!m_ntv2Grid.IsLoaded()) {
    m_ntv2Loading = true;
    if (StartNTv2Loader(m_ntv2Grid, folder, &m_ntv2Loading)) ++started;
  }
  if (!m_osgbGrid.IsLoaded()) {
    m_osgbLoading = true;
    if (StartOsgbLoader(m_osgbGrid, folder, &m_osgbLoading)) ++started;
  }
  return started;
}

bool CDatum::TransformPoint(double& phi, double& lambda, double* h, int direction) {
  CCoords from, to;
  from.SetProjection(&m_fromProjection);
  if (m_toProjection)
    to.SetProjection(m_toProjection);
  else
    to.SetSpheroid(m_toSpheroid);
  const double height = h ? *h : 0.0;
  CCoords& first = direction == 1 ? from : to;
  CCoords& second = direction == 1 ? to : from;
  first.SetGeographicals(phi, lambda, height);
  const bool done = Transform(&from, &to, direction);
  second.GetGeographicals(&phi, &lambda, h);
  return done;
}
