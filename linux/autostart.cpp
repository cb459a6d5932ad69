/*
 * Keeps the log-in setting as a single desktop entry file, with no other state: the file's
 * existence is the answer to IsOn, and SetOn creates or removes it. The program's path passes
 * through QuoteForExec on its way into the Exec line.
 */
#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

QString EntryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/vek.desktop");
}

bool IsOn() { return QFileInfo::exists(EntryPath()); }

QString QuoteForExec(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool plain = !argument.isEmpty();
  // A percent sign needs no quotes by itself, but it must reach the loop below to be doubled.
  for (QChar c : argument) plain = plain && !kReserved.contains(c) && c != QLatin1Char('%');
  if (plain) return argument;
  QString quoted = QStringLiteral("\"");
  for (QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
    // A literal percent sign is doubled: a single one starts a field code.
    if (c == QLatin1Char('%')) quoted += c;
  }
  // The key file format itself reads backslashes once more.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  // Added after the doubling of backslashes, as the last step. An argument a$b becomes "a\$b" and
  // then "a\\$b" in the file.
  return quoted + QLatin1Char('"');
}

bool SetOn(bool on, const QString& program) {
  const QString path = EntryPath();
  // Switching off what is already off counts as success.
  if (!on) return !QFileInfo::exists(path) || QFile::remove(path);
  QDir().mkpath(QFileInfo(path).path());
  // Writes to a temporary file that replaces the entry at commit, so a failed write leaves the old
  // entry whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QString text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=VEK\n"
                           "Comment=Asks you every now and then what you are doing and logs it\n"
                           "Exec=%1\n"
                           "Icon=vek\n"
                           "Terminal=false\n")
                           .arg(QuoteForExec(program));
  file.write(text.toUtf8());
  // Also reports an earlier write error, which is why the result of write is not looked at.
  return file.commit();
}

}  // namespace Autostart
