// Sending a clip by e-mail to a slow SMTP server (every answer 100 ms late,
// aiosmtpd on 127.0.0.1) through the real dialog, from "Send" to "All Done!":
// a 1920 x 1080 picture (clip.bmp of 6 MB), a 1 MB rich-text clip shown
// whole and a 10 MB text clip shown in part (both as clip.rtf). The window's
// event loop is watched throughout by a 5 ms timer; longest_stall_ms is the
// longest time between two of its ticks, the longest the window could not
// answer. send_ms is the whole send.
// Run: build/release/bench/mainwindow/bench_email
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "../widgets_bench_main.h"
#include "clip_payloads.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_email.h"
#include "mail/smtp_sender.h"
#include "mainwindow/commands/email_commands.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "picture/image_cache.h"
#include "platform/fake/fake_registry.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_writer.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "support/smtp_test_server.h"

namespace scrapwell {
namespace {

using bench::FullHdBitmap;
using bench::MegabyteRtf;
using bench::TextPayload;

struct EmailWindow {
  EmailWindow() {
    StartupServices services;
    services.resolve_data_folder = [this] { return folder.path(); };
    services.registry = &registry;
    window.FormCreate(services);
    ClipRecord record;
    record.category_id = 1;
    record.name = "clip";
    record.type = kClipTypeBitmap;
    picture_id = InsertClip(*window.store(), record, FullHdBitmap());
    record.type = kClipTypeRtf;
    rich_id = InsertClip(*window.store(), record, MegabyteRtf());
    record.type = kClipTypeText;
    large_id = InsertClip(*window.store(), record, TextPayload(10 << 20));
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
  }
  QTemporaryDir folder;
  FakeRegistry registry;
  ClipSession session;
  TfrmMain window{session};
  SmtpTestServer server{{nullptr, false, {}, false, 100}};
  qint64 picture_id = 0;
  qint64 rich_id = 0;
  qint64 large_id = 0;
};

// Made at first use, deleted at the end of main (before the application).
EmailWindow* email_window = nullptr;

EmailWindow& Window() {
  if (!email_window) email_window = new EmailWindow;
  return *email_window;
}

void SendClip(benchmark::State& state, qint64 EmailWindow::*clip, const char* type) {
  EmailWindow& w = Window();
  if (w.server.port() == 0) {
    state.SkipWithError("the SMTP server did not start");
    return;
  }
  w.window.viewer().ShowClip(w.*clip);
  QApplication::processEvents();
  qint64 longest_stall = 0;
  qint64 send_ms = 0;
  int failures = 0;
  for (auto _ : state) {
    EmailDialogServices services;
    services.data_folder = w.folder.path();
    services.account = {"me@sender.test", w.server.address(), "", ""};
    services.make_transport = [](QString*) { return std::make_unique<SmtpSender>(); };
    services.write_attachment = [&w, type] {
      return w.window.email_commands().WriteAttachment(type);
    };
    TfrmEmail dialog(&w.window, std::move(services));
    dialog.show();
    dialog.cboEmail->setEditText("you@recipient.test");
    QApplication::processEvents();

    QElapsedTimer since_tick;
    QTimer meter;
    meter.setInterval(5);
    QObject::connect(&meter, &QTimer::timeout,
                     [&] { longest_stall = std::max(longest_stall, since_tick.restart()); });
    QEventLoop loop;
    QObject::connect(&dialog, &TfrmEmail::SendEnded, &loop, [&](bool sent) {
      failures += sent ? 0 : 1;
      loop.quit();
    });
    QElapsedTimer send;
    send.start();
    since_tick.start();
    meter.start();
    QTimer::singleShot(0, dialog.btnSend, &QPushButton::click);
    loop.exec();
    // The stall up to the send's end counts too.
    longest_stall = std::max(longest_stall, since_tick.elapsed());
    meter.stop();
    send_ms = std::max(send_ms, send.elapsed());
  }
  state.counters["longest_stall_ms"] = double(longest_stall);
  state.counters["send_ms"] = double(send_ms);
  state.counters["failed_sends"] = failures;
}

void BM_SendFullHdPicture(benchmark::State& state) {
  SendClip(state, &EmailWindow::picture_id, kClipTypeBitmap);
}
BENCHMARK(BM_SendFullHdPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SendRichTextOf1MB(benchmark::State& state) {
  SendClip(state, &EmailWindow::rich_id, kClipTypeRtf);
}
BENCHMARK(BM_SendRichTextOf1MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SendTextOf10MBShownInPart(benchmark::State& state) {
  SendClip(state, &EmailWindow::large_id, kClipTypeText);
}
BENCHMARK(BM_SendTextOf10MBShownInPart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace scrapwell

int main(int argc, char** argv) {
  return scrapwell::RunWidgetBenchmarks(argc, argv, {}, [] { delete scrapwell::email_window; });
}
