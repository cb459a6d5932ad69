// Autostart: the XDG autostart entry that starts vek at log-in,
// $XDG_CONFIG_HOME/autostart/vek.desktop. The user switches it on and off
// from the tray menu; off removes the entry.
#pragma once
#include <QString>

namespace Autostart {

QString EntryPath();
bool IsOn();
// Writes the entry (starting `program`) or removes it; false on failure.
bool SetOn(bool on, const QString& program);
// `argument` as one argument of a desktop entry's Exec line.
QString QuoteForExec(const QString& argument);

}  // namespace Autostart
