#pragma once

#include <QDir>
#include <QFile>
#include <QList>

// The inputs kept for a fuzz target in tests/fixtures/fuzz/<target>: hostile
// hand-made ones and every crasher the fuzzers found.
inline QList<QByteArray> FuzzInputs(const QString& target) {
  QDir dir(qEnvironmentVariable("SCRAPWELL_FIXTURES") + "/fuzz/" + target);
  QList<QByteArray> inputs;
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
    QFile input(file.filePath());
    if (input.open(QIODevice::ReadOnly)) inputs.append(input.readAll());
  }
  return inputs;
}
