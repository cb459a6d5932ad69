#include "answer_text.h"

#include "types.h"

namespace AnswerText {

QByteArray ToAnswerBytes(const QString& text) {
  QByteArray bytes;
  const qsizetype limit = kAnswerSize - 1;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is one character: both halves or neither.
    qsizetype units = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QByteArray character = text.mid(i, units).toUtf8();
    if (bytes.size() + character.size() > limit) break;
    bytes += character;
    i += units;
  }
  return bytes;
}

int ByteOffset(const QString& text, int utf16) {
  return static_cast<int>(text.left(utf16).toUtf8().size());
}

int Utf16Position(const QByteArray& utf8, int bytes) {
  int end = bytes;
  // Step past continuation bytes (10xxxxxx) to the character's end.
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  return static_cast<int>(QString::fromUtf8(utf8.left(end)).size());
}

}  // namespace AnswerText
