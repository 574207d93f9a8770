// The X11 clipboard against real owners (xclip and our clipboard_owner tool)
// on a private Xvfb display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_clipboard_monitor.h"
#include "platform/x11_desktop.h"

namespace scrapwell {
namespace {

// Runs `program` without blocking the event loop (the program's own writes
// are answered by Qt on this thread) and returns its standard output.
QByteArray RunTool(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}, bool* ok = nullptr) {
  QProcess process;
  process.start(program, arguments);
  process.write(input);
  process.closeWriteChannel();
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (process.state() != QProcess::NotRunning) loop.exec();
  if (ok) *ok = process.state() == QProcess::NotRunning && process.exitCode() == 0;
  if (process.state() != QProcess::NotRunning) process.kill();
  return process.readAllStandardOutput();
}

// An owner that stays in the background until the clipboard is taken over.
std::unique_ptr<QProcess> StartOwner(const QString& program, const QStringList& arguments,
                                     const QByteArray& input = {}) {
  auto process = std::make_unique<QProcess>();
  process->start(program, arguments);
  process->write(input);
  process->closeWriteChannel();
  process->waitForStarted(5000);
  return process;
}

void StopOwner(QProcess* process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->kill();
  process->waitForFinished(2000);
}

QString OwnerTool() { return CLIPBOARD_OWNER_TOOL; }

// How many bytes the owner tool sent of each INCR transfer, which it tells
// when it exits (once another client took the clipboard).
QList<qint64> SentBytes(QProcess* owner) {
  owner->waitForFinished(5000);
  QList<qint64> sent;
  for (const QByteArray& line : owner->readAllStandardOutput().split('\n')) {
    if (line.startsWith("sent ")) sent.append(line.split(' ').value(1).toLongLong());
  }
  return sent;
}

// What the handler saw of one change, read inside the notification as the
// capture routine does.
struct Seen {
  std::uint32_t sequence = 0;
  std::uint32_t content_sequence = 0;
  bool opened = false;
  bool secret = false;
  bool text_cut = false;
  std::optional<QString> text;
  std::optional<QByteArray> html, rich_text, bitmap, metafile;
  std::optional<QStringList> files;
};

const SelectionFetcher::Timeouts kShortTimeouts{std::chrono::milliseconds(1000),
                                                std::chrono::milliseconds(3000)};

class X11ClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    // Long enough for an owner on a loaded machine (the sanitized build runs
    // beside others); the hung-owner tests wait this long.
    Start({std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
  }

  void TearDown() override {
    for (auto& owner : owners_) StopOwner(owner.get());
  }

  void Start(SelectionFetcher::Timeouts timeouts) {
    monitor_ = std::make_unique<X11ClipboardMonitor>(test::Desktop()->display(), timeouts);
    clipboard_ = std::make_unique<X11Clipboard>(monitor_.get());
    QObject::connect(monitor_.get(), &ClipboardMonitor::clipboardUpdate, [this] { Record(); });
    ASSERT_TRUE(monitor_->AddClipboardFormatListener());
  }

  void Record() {
    Seen seen;
    seen.sequence = monitor_->SequenceNumber();
    seen.content_sequence = clipboard_->ContentSequenceNumber();
    seen.opened = clipboard_->Open();
    seen.secret = clipboard_->IsMarkedSecret();
    seen.text = clipboard_->ReadUnicodeText();
    seen.text_cut = clipboard_->IsTextCut();
    seen.html = clipboard_->ReadHtmlFormat();
    seen.rich_text = clipboard_->ReadRichText();
    seen.bitmap = clipboard_->ReadBitmap();
    seen.metafile = clipboard_->ReadMetafile();
    seen.files = clipboard_->ReadFileDropList();
    clipboard_->Close();
    seen_.append(seen);
  }

  // Lets the event loop run until `count` changes were seen in all.
  bool WaitForChanges(int count, int timeout_ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (seen_.size() < count && timer.elapsed() < timeout_ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return seen_.size() >= count;
  }

  QProcess* Own(const QStringList& offers, QStringList options = {}) {
    owners_.push_back(StartOwner(OwnerTool(), options + offers));
    return owners_.back().get();
  }
  QProcess* XclipOwn(const QString& target, const QByteArray& data) {
    owners_.push_back(StartOwner("xclip", {"-selection", "clipboard", "-t", target, "-i"}, data));
    return owners_.back().get();
  }

  std::unique_ptr<X11ClipboardMonitor> monitor_;
  std::unique_ptr<X11Clipboard> clipboard_;
  QList<Seen> seen_;
  std::vector<std::unique_ptr<QProcess>> owners_;
};

TEST_F(X11ClipboardTest, PlainTextFromXclip) {
  XclipOwn("UTF8_STRING", "Grüße aus xclip\nline two");
  ASSERT_TRUE(WaitForChanges(1));
  const Seen& seen = seen_.front();
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.text, QString("Grüße aus xclip\nline two"));
  EXPECT_FALSE(seen.rich_text);
  EXPECT_FALSE(seen.html);
  EXPECT_FALSE(seen.bitmap);
  EXPECT_FALSE(seen.secret);
  EXPECT_EQ(seen.sequence, seen.content_sequence);
  EXPECT_GT(seen.sequence, 0u);
}

TEST_F(X11ClipboardTest, WhatTheClipboardHeldBeforeStartingIsNotReported) {
  XclipOwn("UTF8_STRING", "before");
  ASSERT_TRUE(WaitForChanges(1));
  X11ClipboardMonitor late(test::Desktop()->display());
  int updates = 0;
  QObject::connect(&late, &ClipboardMonitor::clipboardUpdate, [&] { ++updates; });
  ASSERT_TRUE(late.AddClipboardFormatListener());
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(updates, 0);
  XclipOwn("UTF8_STRING", "after");
  timer.restart();
  while (updates == 0 && timer.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(late.SequenceNumber(), 1u);
}

qsizetype HeaderField(const QByteArray& block, const char* name) {
  const QRegularExpression field(QString("%1:(\\d+)\r\n").arg(name));
  const QRegularExpressionMatch match = field.match(QString::fromLatin1(block));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST_F(X11ClipboardTest, HtmlWithTheBrowsersSourceAddress) {
  auto utf16 = QStringEncoder(QStringEncoder::Utf16LE);
  QTemporaryDir folder;
  QFile url_file(folder.filePath("url"));
  ASSERT_TRUE(url_file.open(QIODevice::WriteOnly));
  url_file.write(utf16(QString("https://firefox.example/page?q=1\nTitle")));
  url_file.close();
  // One copy as Firefox offers it, one as Chromium-based browsers do.
  Own({"text/html=<meta charset='utf-8'><b>Fox</b>", "text/x-moz-url-priv=@" + url_file.fileName(),
       "UTF8_STRING=Fox"});
  ASSERT_TRUE(WaitForChanges(1));
  Own({"text/html=<b>Chrome</b>", "chromium/x-source-url=https://chromium.example/p",
       "UTF8_STRING=Chrome"});
  ASSERT_TRUE(WaitForChanges(2));

  const QByteArray& fox = *seen_[0].html;
  EXPECT_TRUE(fox.contains("SourceURL:https://firefox.example/page?q=1\r\n")) << fox.constData();
  const qsizetype start = HeaderField(fox, "StartFragment");
  EXPECT_EQ(fox.mid(start, HeaderField(fox, "EndFragment") - start),
            "<meta charset='utf-8'><b>Fox</b>");
  EXPECT_TRUE(fox.mid(HeaderField(fox, "StartHTML")).startsWith("<html>"));
  EXPECT_EQ(seen_[0].text, QString("Fox"));
  EXPECT_TRUE(seen_[1].html->contains("SourceURL:https://chromium.example/p\r\n"));
}

TEST_F(X11ClipboardTest, RichTextBesidePlainText) {
  const QByteArray rtf = "{\\rtf1\\ansi {\\b bold} words}";
  Own({"text/rtf=" + QString::fromLatin1(rtf), "UTF8_STRING=bold words"});
  ASSERT_TRUE(WaitForChanges(1));
  EXPECT_EQ(seen_[0].rich_text, rtf);
  EXPECT_EQ(seen_[0].text, QString("bold words"));
}

TEST_F(X11ClipboardTest, PngBecomesBmpFile) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  image.setPixel(639, 479, qRgb(250, 128, 7));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  XclipOwn("image/png", png);
  ASSERT_TRUE(WaitForChanges(1));
  ASSERT_TRUE(seen_[0].bitmap);
  EXPECT_TRUE(seen_[0].bitmap->startsWith("BM"));
  const QImage back = QImage::fromData(*seen_[0].bitmap, "BMP");
  EXPECT_EQ(back.size(), QSize(640, 480));
  EXPECT_EQ(back.pixel(639, 479), qRgb(250, 128, 7));
  EXPECT_FALSE(seen_[0].text);
}

TEST_F(X11ClipboardTest, FileListsAndMetafile) {
  XclipOwn("text/uri-list", "file:///tmp/a%20b.txt\r\nhttps://example.com/\r\nfile:///tmp/c\r\n");
  ASSERT_TRUE(WaitForChanges(1));
  Own({"x-special/gnome-copied-files=copy\nfile:///home/u/%C3%A4.png", "image/x-emf=EMFDATA"});
  ASSERT_TRUE(WaitForChanges(2));
  EXPECT_EQ(seen_[0].files, (QStringList{"/tmp/a b.txt", "/tmp/c"}));
  EXPECT_EQ(seen_[1].files, (QStringList{"/home/u/ä.png"}));
  EXPECT_EQ(seen_[1].metafile, QByteArray("EMFDATA"));
}

TEST_F(X11ClipboardTest, SecretCopyIsMarkedAndNotFetched) {
  Own({"x-kde-passwordManagerHint=secret", "UTF8_STRING=hunter2"});
  ASSERT_TRUE(WaitForChanges(1));
  EXPECT_TRUE(seen_[0].secret);
  EXPECT_FALSE(seen_[0].text);
  Own({"x-kde-passwordManagerHint=public", "UTF8_STRING=not secret"});
  ASSERT_TRUE(WaitForChanges(2));
  EXPECT_FALSE(seen_[1].secret);
  EXPECT_EQ(seen_[1].text, QString("not secret"));
  // Password managers also write the marker capitalised.
  Own({"x-kde-passwordManagerHint=Secret", "UTF8_STRING=hunter3"});
  ASSERT_TRUE(WaitForChanges(3));
  EXPECT_TRUE(seen_[2].secret);
  EXPECT_FALSE(seen_[2].text);
}

TEST_F(X11ClipboardTest, HungOwnerIsGivenUpAndTheNextCopyRead) {
  // Short bounds, so that giving up is quick to see.
  Start(kShortTimeouts);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QElapsedTimer timer;
  timer.start();
  Own({"UTF8_STRING=never sent"}, {"--hang"});
  ASSERT_TRUE(WaitForChanges(1));
  const qint64 gave_up_after = timer.elapsed();
  EXPECT_FALSE(seen_[0].opened);
  EXPECT_FALSE(seen_[0].text);
  // The bound is one second per request; generous slack for a loaded machine.
  EXPECT_LT(gave_up_after, 5000);
  // The event loop kept running all the while.
  EXPECT_GT(ticks, 5);

  XclipOwn("UTF8_STRING", "after the hang");
  ASSERT_TRUE(WaitForChanges(2));
  EXPECT_EQ(seen_[1].text, QString("after the hang"));
}

TEST_F(X11ClipboardTest, StalledIncrTransferIsGivenUp) {
  // Short bounds, so that giving up is quick to see.
  Start(kShortTimeouts);
  QTemporaryDir folder;
  QFile big(folder.filePath("big"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(QByteArray(400 * 1024, 'x'));
  big.close();
  Own({"UTF8_STRING=@" + big.fileName()}, {"--stall-incr"});
  ASSERT_TRUE(WaitForChanges(1));
  EXPECT_FALSE(seen_[0].text);  // nothing half-read
  XclipOwn("UTF8_STRING", "next");
  ASSERT_TRUE(WaitForChanges(2));
  EXPECT_EQ(seen_[1].text, QString("next"));
}

TEST_F(X11ClipboardTest, LargeIncrTextArrivesWhole) {
  QByteArray text;
  for (int line = 0; text.size() < 1024 * 1024; ++line) text += QByteArray::number(line) + ' ';
  // xclip, and our tool, which sends each chunk the moment the property is
  // deleted.
  XclipOwn("UTF8_STRING", text);
  ASSERT_TRUE(WaitForChanges(1));
  QTemporaryDir folder;
  QFile file(folder.filePath("text"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  Own({"UTF8_STRING=@" + file.fileName()});
  ASSERT_TRUE(WaitForChanges(2));
  for (const Seen& seen : seen_) {
    ASSERT_TRUE(seen.text);
    EXPECT_TRUE(seen.text->toLatin1() == text)
        << seen.text->size() << " of " << text.size() << " sequence " << seen.sequence;
  }
}

TEST_F(X11ClipboardTest, TextAboveTheReadLimitIsCutAndTheRestNeverSent) {
  constexpr qint64 kLimit = 256 * 1024;
  constexpr qint64 kToolChunk = 64 * 1024;
  clipboard_->SetReadLimit(kLimit);
  // Made up by our tool as it goes, in INCR chunks.
  QProcess* incr = Own({"UTF8_STRING=*4000000"});
  ASSERT_TRUE(WaitForChanges(1));
  // One property from xclip: "x" and then two bytes a character, so that the
  // limit falls inside one.
  const QByteArray accents = "x" + QString(u'\u00E9').repeated(300000).toUtf8();
  XclipOwn("UTF8_STRING", accents);
  ASSERT_TRUE(WaitForChanges(2));
  XclipOwn("UTF8_STRING", "next");
  ASSERT_TRUE(WaitForChanges(3));

  ASSERT_TRUE(seen_[0].text);
  EXPECT_EQ(seen_[0].text->size(), kLimit);
  EXPECT_TRUE(seen_[0].text->startsWith("line 1 of a generated copy"));
  EXPECT_TRUE(seen_[0].text_cut);
  const QList<qint64> sent = SentBytes(incr);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_LE(sent[0], kLimit + 2 * kToolChunk);
  ASSERT_TRUE(seen_[1].text);
  EXPECT_EQ(seen_[1].text->toUtf8(), accents.left(kLimit - 1));
  EXPECT_TRUE(seen_[1].text_cut);
  EXPECT_EQ(seen_[2].text, QString("next"));
  EXPECT_FALSE(seen_[2].text_cut);
}

TEST_F(X11ClipboardTest, PictureAboveTheReadLimitIsLeftOutUnsent) {
  clipboard_->SetReadLimit(256 * 1024);
  QProcess* owner = Own({"image/png=*2000000", "UTF8_STRING=caption"});
  ASSERT_TRUE(WaitForChanges(1));
  XclipOwn("UTF8_STRING", "next");
  ASSERT_TRUE(WaitForChanges(2));
  EXPECT_FALSE(seen_[0].bitmap);
  EXPECT_EQ(seen_[0].text, QString("caption"));
  // The INCR header told the size: not one chunk was asked for.
  EXPECT_EQ(SentBytes(owner), QList<qint64>{0});
  EXPECT_EQ(seen_[1].text, QString("next"));
}

void ExpectBurstInOrder(const QList<Seen>& seen, int count) {
  ASSERT_EQ(seen.size(), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(seen[i].text, QString("text %1").arg(i + 1))
        << "change " << i << " opened " << seen[i].opened << " sequence " << seen[i].sequence;
    if (i > 0) {
      EXPECT_EQ(seen[i].sequence, seen[i - 1].sequence + 1);
    }
  }
}

TEST_F(X11ClipboardTest, BurstFiftyMillisecondsApartIsReadWhole) {
  Own({}, {"--burst", "200", "--interval", "50", "--timeout", "30"});
  ASSERT_TRUE(WaitForChanges(200, 30000)) << seen_.size();
  // Nothing more comes after the last one.
  WaitForChanges(201, 300);
  ExpectBurstInOrder(seen_, 200);
}

TEST_F(X11ClipboardTest, BurstRightAfterEachFetchIsReadWhole) {
  Own({}, {"--burst", "200", "--after-fetch", "--timeout", "30"});
  ASSERT_TRUE(WaitForChanges(200, 30000)) << seen_.size();
  WaitForChanges(201, 300);
  ExpectBurstInOrder(seen_, 200);
}

TEST_F(X11ClipboardTest, HandlerThatDispatchesEventsGetsChangesOneAtATime) {
  int depth = 0, deepest = 0;
  QObject::connect(monitor_.get(), &ClipboardMonitor::clipboardUpdate, [&] {
    deepest = std::max(deepest, ++depth);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    --depth;
  });
  // Changes come faster than the handler ends, but slowly enough for each to
  // be fetched before the owner replaces it (an owner refuses a request for
  // content it no longer holds): what is checked is the delivery.
  Own({}, {"--burst", "5", "--interval", "100", "--timeout", "10"});
  ASSERT_TRUE(WaitForChanges(5, 10000));
  EXPECT_EQ(deepest, 1);
  ExpectBurstInOrder(seen_, 5);
}

TEST_F(X11ClipboardTest, WritesAreReadableByOtherPrograms) {
  const QByteArray rtf = "{\\rtf1 {\\i it}}";
  ASSERT_TRUE(clipboard_->Write({.unicode_text = QString("plain ä"), .rich_text = rtf}));
  auto read = [](const QString& target) {
    return RunTool("xclip", {"-selection", "clipboard", "-o", "-t", target});
  };
  EXPECT_EQ(QString::fromUtf8(read("UTF8_STRING")), "plain ä");
  EXPECT_EQ(read("text/rtf"), rtf);

  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(qRgb(9, 8, 7));
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  ASSERT_TRUE(clipboard_->Write({.bitmap = bmp}));
  const QImage png = QImage::fromData(read("image/png"), "PNG");
  EXPECT_EQ(png.size(), QSize(3, 2));
  EXPECT_EQ(png.pixel(2, 1), qRgb(9, 8, 7));

  ASSERT_TRUE(clipboard_->Write({.file_drop_list = QStringList{"/tmp/x y.txt", "/tmp/z"}}));
  EXPECT_EQ(read("text/uri-list").trimmed(), "file:///tmp/x%20y.txt\r\nfile:///tmp/z");
  EXPECT_EQ(read("x-special/gnome-copied-files"), "copy\nfile:///tmp/x%20y.txt\nfile:///tmp/z");

  const QByteArray emf = QByteArray("\x01\x00\x00\x00", 4) + "rest";
  ASSERT_TRUE(clipboard_->Write({.metafile = emf}));
  EXPECT_EQ(read("image/x-emf"), emf);

  // Our own writes are changes like any other, read back from ourselves.
  // Writes closer together than a fetch may be seen as one change, so only
  // the last one is waited for.
  QElapsedTimer timer;
  timer.start();
  while ((seen_.isEmpty() || seen_.last().metafile != emf) && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_FALSE(seen_.isEmpty());
  EXPECT_EQ(seen_.last().metafile, emf);
}

}  // namespace
}  // namespace scrapwell
