#pragma once

#include <QByteArray>
#include <QtEndian>

namespace scrapwell {

// Fields of Windows file headers, read at `offset`; the caller has checked
// that the bytes reach that far.
template <typename T>
T LittleEndianAt(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<T>(bytes.constData() + offset);
}

}  // namespace scrapwell
