// From a clipboard change to the committed clip, in process: the hook and the
// capture on the fake clipboard, a real clip store in a temporary folder.
// Wall time per iteration is change-to-commit; CPU time is per captured copy.
// peak_rss_MB is the process's peak so far: run one case per process to read
// it for that case, e.g. --benchmark_filter=BM_CaptureText/1048576.
// Run: build/release/bench/capture/bench_capture
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "../richtext/gui_bench_main.h"
#include "capture/browser_poll.h"
#include "capture/clipboard_hook.h"
#include "capture/rules_engine.h"
#include "clips/capture_state.h"
#include "picture/image_cache.h"
#include "platform/fake/fake_browser_address_source.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_window_system.h"
#include "richtext/edit_cache.h"
#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/rule_records.h"
#include "store/schema.h"
#include "store/settings.h"
#include "support/image_file.h"

namespace {

using namespace scrapwell;

class BenchCapture {
 public:
  BenchCapture() {
    store_ = std::make_unique<ClipStore>(dir_.filePath("scrapwell.db3"));
    CreateOrUpgradeSchema(*store_, nullptr);
    windows_.set_foreground(windows_.Add({0, "Editor"}));
    ClipboardHook::Services services{monitor_, windows_, state_, timer_};
    services.capture = [this](const CaptureRequest& request) {
      CaptureServices capture{clipboard_, windows_,    registry_,    poll_,  sound_,
                              *store_,    edit_cache_, image_cache_, state_, settings_};
      capture.default_cat_id = 1;
      capture.pass_on = [this] { hook_->PassOn(); };
      stored_ += CaptureClip(capture, request).stored ? 1 : 0;
    };
    hook_ = std::make_unique<ClipboardHook>(std::move(services));
    hook_->Start();
  }
  // Another program copies; returns when the change is stored (or not).
  void Copy(const FakeClipboard::Copy& copy) { clipboard_.Put(copy); }
  int stored() const { return stored_; }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<ClipStore> store_;
  FakeClipboardMonitor monitor_;
  FakeClipboard clipboard_{&monitor_};
  FakeWindowSystem windows_;
  FakeRegistry registry_;
  FakeBrowserAddressSource browser_;
  FakeSound sound_;
  BrowserPoll poll_{windows_, &browser_, "Microsoft Internet Explorer"};
  EditCache edit_cache_;
  ImageCache image_cache_;
  CaptureState state_;
  Settings settings_;
  QTimer timer_;
  std::unique_ptr<ClipboardHook> hook_;
  int stored_ = 0;
};

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_CaptureText(benchmark::State& state) {
  BenchCapture bench;
  // Ordinary lines of text, as a copied document has.
  const QString line = "A copied line of ordinary text, as documents have.\n";
  const QString body = line.repeated(int(state.range(0) / line.size()));
  int n = 0;
  for (auto _ : state) {
    FakeClipboard::Copy copy;
    // Every copy differs, so none is a duplicate.
    copy.content.unicode_text = QString::number(++n) + body;
    bench.Copy(copy);
  }
  if (bench.stored() != n) state.SkipWithError("a copy was not stored");
  ReportMemory(state);
}
// 100 MB is above the 64 MiB clipboard ceiling: its first 64 MiB are stored.
BENCHMARK(BM_CaptureText)
    ->Arg(1024)
    ->Arg(1024 * 1024)
    ->Arg(10 * 1024 * 1024)
    ->Arg(100 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond);

// A file manager's copy of 100,000 files.
void BM_CaptureFileList(benchmark::State& state) {
  BenchCapture bench;
  QStringList files;
  for (int i = 0; i < state.range(0); ++i) {
    files.append(QString("/home/user/Pictures/holiday 2023/IMG_%1.jpg").arg(100000 + i));
  }
  int n = 0;
  for (auto _ : state) {
    FakeClipboard::Copy copy;
    // Every copy differs, so none is a duplicate.
    files[0] = QString("/home/user/first %1.txt").arg(++n);
    copy.content.file_drop_list = files;
    bench.Copy(copy);
  }
  if (bench.stored() != n) state.SkipWithError("a copy was not stored");
  ReportMemory(state);
}
BENCHMARK(BM_CaptureFileList)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CapturePicture(benchmark::State& state) {
  BenchCapture bench;
  FakeClipboard::Copy copy;
  copy.content.bitmap = SolidImageFile(1920, 1080, "BMP");
  int n = 0;
  for (auto _ : state) {
    bench.Copy(copy);
    ++n;
  }
  if (bench.stored() != n) state.SkipWithError("a copy was not stored");
  ReportMemory(state);
}
BENCHMARK(BM_CapturePicture)->Unit(benchmark::kMillisecond);

// What 20 rules add to each copy: the rules read from the store, tried on a
// 1 KB text from a window only the last rule names, and that rule's two
// replacements run over the text. Aim: under 1 ms.
void BM_TwentyRulesPerCopy(benchmark::State& state) {
  QTemporaryDir dir;
  ClipStore store(dir.filePath("scrapwell.db3"));
  CreateOrUpgradeSchema(store, nullptr);
  const qint64 filed = CreateCategory(store, 0, "Filed");
  QStringList order;
  for (int i = 0; i < 20; ++i) {
    const QString name = QString("rule %1").arg(i);
    const bool last = i == 19;
    InsertRule(store, {name, "1", "0", last ? "editor" : QString("Window %1").arg(i), "0", "1",
                       "never there", "1", QString::number(filed), "0", "",
                       last ? "copied\r(\\w+) text\r" : "", last ? "pasted\r$1 words\r" : ""});
    order.append(name);
  }
  WriteRuleOrder(store, order);
  const QString line = "A copied line of ordinary text, as documents have.\n";
  RuleInput clip{"A copied line", "notes.txt - Editor", kCaptureText, line.repeated(20), ""};
  const RuleServices services{store, [] { return true; }, [] { return qint64(1); }, {}};
  qint64 category = 0;
  for (auto _ : state) {
    const RuleVerdict verdict = EvaluateRulesForCapture(services, clip);
    benchmark::DoNotOptimize(verdict.replace(clip.content));
    category = verdict.category_id;
  }
  if (category != filed) state.SkipWithError("the last rule did not match");
}
BENCHMARK(BM_TwentyRulesPerCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

SCRAPWELL_GUI_BENCHMARK_MAIN();
