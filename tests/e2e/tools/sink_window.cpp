// sink_window: a text field in a window of its own, for tests that type into
// another program and need to read what arrived.
//
//   sink_window --title TITLE --output FILE [--timeout SECONDS] [--rich-text]
//
// Shows one window titled TITLE that is all a plain-text field with the
// keyboard focus; with --rich-text a rich-text field (QTextEdit), for tests
// that ask where a line is through the accessibility bus: Qt tells assistive
// tools where each line of a QTextEdit is, while a QPlainTextEdit places all
// its lines at the height of the first. Every change of the text is written
// to FILE, the whole text in UTF-8 each time, replaced in one step (a reader
// never sees half a write). FILE is created empty at start.
// When the window is shown it prints "window <id>" (the decimal X window id of
// the top-level window) and a line break on standard output; a window
// manager maps it a moment later, so wait for it to be active before typing.
// It exits after SECONDS (default 60), or on SIGTERM.
#include <QApplication>
#include <QCommandLineParser>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

bool WriteText(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  return file.commit();
}

template <typename Editor>
class Sink : public Editor {
 public:
  explicit Sink(QString output) : output_(std::move(output)) {
    QObject::connect(this, &Editor::textChanged, this,
                     [this] { WriteText(output_, this->toPlainText()); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Editor::showEvent(event);
    if (announced_) return;
    announced_ = true;
    std::printf("window %llu\n", static_cast<unsigned long long>(this->winId()));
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
  parser.addOption({"rich-text", "A rich-text field (QTextEdit) in place of the plain one."});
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
  std::unique_ptr<QWidget> sink;
  if (parser.isSet("rich-text")) {
    auto rich = std::make_unique<Sink<QTextEdit>>(output);
    rich->setAcceptRichText(false);  // a paste arrives as plain text, as in the plain field
    sink = std::move(rich);
  } else {
    sink = std::make_unique<Sink<QPlainTextEdit>>(output);
  }
  sink->setWindowTitle(parser.value("title"));
  sink->resize(400, 200);
  sink->show();
  QTimer::singleShot(parser.value("timeout").toInt() * 1000, &app, &QApplication::quit);
  return app.exec();
}
