// The POSIX side of the time-zone seam (time_zone_system.h): zone names
// are the zone database's files, read here (time_zone_file.cpp reads their
// bytes), never handed to the C library through TZ and tzset, whose zone
// is the whole process's.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "time_zone_system.h"

namespace {

constexpr const char* kMachineZoneFile = "/etc/localtime";
constexpr const char* kDefaultZoneFolder = "/usr/share/zoneinfo";
// Real zone files have a few kilobytes; more is no zone file, and the
// bound keeps a wrong path (a disk image) from being read whole.
constexpr off_t kMostZoneFileBytes = 1 << 20;

enum class Load { Loaded, Missing, Unreadable, NoZone };

// A regular file whole: a folder, a device or a pipe is Missing, as it
// holds no zone (opened without waiting, so a pipe cannot hang us).
Load ReadFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP) return Load::Missing;
    *error = std::strerror(errno);
    return Load::Unreadable;
  }
  struct stat info;
  Load result = Load::Loaded;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = Load::Missing;
  } else if (info.st_size > kMostZoneFileBytes) {
    *error = "it is too large for a zone file";
    result = Load::NoZone;
  } else {
    bytes->resize(static_cast<std::size_t>(info.st_size));
    std::size_t size = 0;
    while (size < bytes->size()) {
      ssize_t n = read(fd, &(*bytes)[size], bytes->size() - size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *error = std::strerror(errno);
        result = Load::Unreadable;
        break;
      }
      if (n == 0) break;  // shrank under us: the parser sees what is there
      size += static_cast<std::size_t>(n);
    }
    bytes->resize(size);
  }
  close(fd);
  return result;
}

// A relative name stays inside the zone folder: no part of it may be "..".
// An absolute path names its file as the user gave it.
bool StaysInFolder(const std::string& name) {
  for (std::size_t from = 0; from <= name.size();) {
    std::size_t slash = name.find('/', from);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(from, slash - from, "..") == 0) return false;
    from = slash + 1;
  }
  return true;
}

std::string ZoneFolder() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? dir : kDefaultZoneFolder;
}

// The zone in the file at `path`; `what` leads an error ("time zone 'X'").
std::unique_ptr<TimeZone::Zone> ZoneFromFile(const std::string& path, const std::string& shownName,
                                             const std::string& what, bool* missing, std::string* error) {
  std::string bytes, why;
  Load load = ReadFile(path, &bytes, &why);
  *missing = load == Load::Missing;
  TimeZone::ZoneFile file;
  if (load == Load::Loaded && !TimeZone::ReadZoneFile(bytes, &file, &why)) load = Load::NoZone;
  switch (load) {
    case Load::Loaded:
      return TimeZone::ZoneOfFile(std::move(file), shownName);
    case Load::Missing:
      break;
    case Load::Unreadable:
      *error = what + ": " + path + " cannot be read: " + why;
      break;
    case Load::NoZone:
      *error = what + ": " + path + " is no zone file this program can read: " + why;
      break;
  }
  return nullptr;
}

std::unique_ptr<TimeZone::Zone> Utc() {
  TimeZone::Rule utc;
  TimeZone::ParseRule("UTC0", &utc);
  return TimeZone::ZoneOfRule(utc);
}

}  // namespace

namespace TimeZoneSystem {

std::unique_ptr<TimeZone::Zone> MachineZone(std::string* error) {
  bool missing = false;
  std::unique_ptr<TimeZone::Zone> zone =
      ZoneFromFile(kMachineZoneFile, "the system's local time", "the system's time zone", &missing, error);
  // No setting at all (many containers): UTC, as the C library takes it,
  // and the header says so.
  if (missing) return Utc();
  return zone;
}

std::unique_ptr<TimeZone::Zone> NamedZone(const std::string& name, bool fromEnvironment,
                                          std::string* error, std::string* notice) {
  (void)notice;
  // Set and empty, TZ is UTC to the C library: said so in the header.
  if (name.empty()) return Utc();
  std::string file = name[0] == ':' ? name.substr(1) : name;
  std::string path;
  if (!file.empty() && file[0] == '/') {
    path = file;
  } else if (!file.empty() && StaysInFolder(file)) {
    path = ZoneFolder() + "/" + file;
  }
  std::string where = fromEnvironment ? " in TZ" : "";
  bool missing = true;
  std::unique_ptr<TimeZone::Zone> zone;
  if (!path.empty()) zone = ZoneFromFile(path, name, "time zone '" + name + "'" + where, &missing, error);
  // The C library reads a TZ it has no file for as UTC without a word:
  // from the environment as from --tz, such a name is refused.
  if (missing) {
    *error = "unknown time zone '" + name + "'" + where +
             " (neither a zone name nor a rule such as CET-1CEST,M3.5.0,M10.5.0/3)";
  }
  return zone;
}

}  // namespace TimeZoneSystem
