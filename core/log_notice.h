// What the tray notice says when the log takes no record, decided once for
// both front ends; each keeps only its translated texts.
#pragma once
#include "activity_log.h"

// The notice names a title, the reason, that the entries wait, and the
// log's path. One reason per problem; the front ends hold the reasons'
// texts in this order (VEK.EXE's string tables, the Linux tr() table).
enum class LogReason { FolderMissing, NoAccess, DiskFull, NotAFile, CannotWrite, PathTooLong };
inline LogReason ReasonFor(ActivityLog::Problem problem) {
  switch (problem) {
    case ActivityLog::Problem::FolderMissing: return LogReason::FolderMissing;
    case ActivityLog::Problem::NoAccess: return LogReason::NoAccess;
    case ActivityLog::Problem::DiskFull: return LogReason::DiskFull;
    case ActivityLog::Problem::NotAFile: return LogReason::NotAFile;
    case ActivityLog::Problem::PathTooLong: return LogReason::PathTooLong;
    default: return LogReason::CannotWrite;
  }
}
