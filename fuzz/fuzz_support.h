#pragma once

#include <QGuiApplication>
#include <cstdlib>

// Text layout and image code need a GUI application object; the offscreen
// platform needs no display.
inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
  }
}
