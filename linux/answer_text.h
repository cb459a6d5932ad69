// AnswerText: the answer field's text as the core takes it. The field holds
// Unicode (QString, UTF-16 positions); the core holds at most 79 bytes of
// UTF-8 (kAnswerSize) and counts positions in bytes. The cut at 79 bytes
// falls before a character that would not fit whole, never inside it.
#pragma once
#include <QByteArray>
#include <QString>

namespace AnswerText {

// The text as UTF-8, cut to the longest run of whole characters (code
// points) that fits 79 bytes.
QByteArray ToAnswerBytes(const QString& text);

// Position `utf16` of `text` as a byte offset into its UTF-8 form.
int ByteOffset(const QString& text, int utf16);

// Byte offset `bytes` of the UTF-8 text `utf8` as a position of the QString
// made from it; an offset inside a character counts as the character's end.
int Utf16Position(const QByteArray& utf8, int bytes);

}  // namespace AnswerText
