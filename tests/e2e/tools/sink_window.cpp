// sink_window: a text field in a window of its own, for tests that type into
// another program and need to read what arrived.
//
//   sink_window --title TITLE --output FILE [--timeout SECONDS]
//
// Shows one window titled TITLE that is all a plain-text field with the
// keyboard focus. Every change of the text is written to FILE, the whole
// text in UTF-8 each time, replaced in one step (a reader never sees half a
// write). FILE is created empty at start.
// When the window is shown it prints "window <id>" (the decimal X window id of
// the top-level window) and a line break on standard output; a window
// manager maps it a moment later, so wait for it to be active before typing.
// It exits after SECONDS (default 60), or on SIGTERM.
#include <QApplication>
#include <QCommandLineParser>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>

namespace {

bool WriteText(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  return file.commit();
}

class Sink : public QPlainTextEdit {
 public:
  explicit Sink(QString output) : output_(std::move(output)) {
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { WriteText(output_, toPlainText()); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QPlainTextEdit::showEvent(event);
    if (announced_) return;
    announced_ = true;
    std::printf("window %llu\n", static_cast<unsigned long long>(winId()));
    std::fflush(stdout);
  }

 private:
  QString output_;
  bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication::setDesktopSettingsAware(false);
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({"title", "Window title.", "title"});
  parser.addOption({"output", "File that receives the text on every change.", "file"});
  parser.addOption({"timeout", "Seconds until the tool exits (default 60).", "seconds", "60"});
  parser.process(app);
  if (!parser.isSet("output")) {
    std::fprintf(stderr, "sink_window: --output FILE is required\n");
    return 2;
  }
  const QString output = parser.value("output");
  if (!WriteText(output, QString())) {
    std::fprintf(stderr, "sink_window: cannot write %s\n", qPrintable(output));
    return 1;
  }
  Sink sink(output);
  sink.setWindowTitle(parser.value("title"));
  sink.resize(400, 200);
  sink.show();
  QTimer::singleShot(parser.value("timeout").toInt() * 1000, &app, &QApplication::quit);
  return app.exec();
}
