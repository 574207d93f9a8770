/*
 * Gives each test its own temporary folder, which is deleted with the fixture, plus helpers to
 * name files in it and to read or write whole files.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards.
class TempFolderTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QString folder() const { return dir_.path(); }

  // A missing or unreadable file gives empty bytes, the same result as an empty file.
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // If the open fails, this records a fatal test failure but only returns from this helper, so
    // the calling test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

 private:
  QTemporaryDir dir_;
};
