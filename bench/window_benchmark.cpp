// The window during a whole run: how long its event loop stands still. The window, offscreen,
// runs 8 templates on 2,000 targets as a user's click starts it, while a 10 ms timer stamps
// every turn of the loop; the longest gap between two turns is how long the window froze.
// Targets and templates are the real-size ones of run_benchmark.cpp (kind 0). The same for
// the library controller map of a folder of 3,000 such patches, from the menu to the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library_map_model.h"
#include "library_map_window.h"
#include "main_window.h"
#include "patch.h"
#include "prompts.h"
#include "radio_group.h"
#include "real_size_patch.h"
#include "run.h"
#include "user_settings.h"

namespace quillmere {
namespace {

constexpr int kTickMs = 10;

// Answers the window's dialogs at once: the templates, then the targets, then Rewrite.
// A question a person answers runs the event loop, so it counts as a turn of it.
class BenchPrompts : public Prompts {
 public:
  QStringList ChooseFiles(const OpenDialog& /*dialog*/) override {
    if (answers.isEmpty()) return {};
    return answers.takeFirst();
  }
  QString ChooseFolder(const QString& /*title*/, const QString& /*initial_dir*/) override {
    return folder;
  }
  QString ChooseSaveFile(const QString& /*title*/, const QString& /*suggested*/,
                         SavedFile /*kinds*/) override {
    return {};
  }
  void ShowError(const QString& /*caption*/, const QString& /*text*/) override { ++errors; }
  void ShowInformation(const QString& /*caption*/, const QString& /*text*/) override {}
  bool ShowRunError(const QString& /*caption*/, const QString& /*text*/) override {
    ++errors;
    return true;
  }
  RewriteAnswer ConfirmRewrite(const QString& /*caption*/, const QString& /*text*/) override {
    if (on_question) on_question();
    return RewriteAnswer::kRewrite;
  }
  bool OfferReport(const QString& /*caption*/, const QString& /*text*/) override { return false; }
  bool ConfirmUndo(const QString& /*caption*/, const QString& /*text*/) override { return false; }
  bool ConfirmStopAndClose(const QString& /*caption*/, const QString& /*text*/) override {
    return false;
  }

  QList<QStringList> answers;
  QString folder;
  std::function<void()> on_question;
  int errors = 0;
};

// The targets and templates, in a folder that is removed at exit, with the window's
// settings file and undo history (XDG_DATA_HOME) beside them.
class Library {
 public:
  Library(int targets, int templates) {
    if (!folder_.isValid()) std::abort();
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("data"))));
    target_bytes_ = RealPatchOfFiveKilobytes(QUILLMERE_REAL_CORPUS);
    if (target_bytes_.empty()) return;
    for (int i = 0; i < targets; ++i) {
      targets_ << folder_.filePath(QStringLiteral("targets/target%1.pch").arg(i));
    }
    QDir().mkpath(folder_.filePath(QStringLiteral("targets")));
    for (int i = 0; i < templates; ++i) {
      const QString path = folder_.filePath(QStringLiteral("template%1.pch").arg(i));
      std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
          << Shifted(target_bytes_, i + 1);
      templates_ << path;
    }
  }

  bool usable() const { return !target_bytes_.empty(); }
  const QStringList& targets() const { return targets_; }
  const QStringList& templates() const { return templates_; }
  QString settings_file() const { return folder_.filePath(QStringLiteral("Quillmere.ini")); }

  // Fresh copies of every target and an empty history, flushed before the clock runs.
  void FreshCopies() const {
    std::filesystem::remove_all(
        QFile::encodeName(folder_.filePath(QStringLiteral("data"))).toStdString());
    for (const QString& target : targets_) {
      const std::string path = QFile::encodeName(target).toStdString();
      std::filesystem::remove(path);
      std::ofstream(path, std::ios::binary) << target_bytes_;
    }
    sync();
  }

 private:
  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/quillmere-window-bench-XXXXXX")};
  std::string target_bytes_;
  QStringList targets_;
  QStringList templates_;
};

const Library* LibraryOf(int targets, int templates) {
  static std::unique_ptr<Library> library;
  if (!library) library = std::make_unique<Library>(targets, templates);
  return library->usable() ? library.get() : nullptr;
}

// What one click that starts a run shows of the event loop, in time stamps: every turn of
// it, and the start and end of each run, which are the Stop button shown and hidden (the
// RunLock's lifetime). With the question first, the click holds two runs.
class ClickTimeline : public QObject {
 public:
  struct Gaps {
    std::vector<double> in_runs;   // ms, from a run's start to its first turn, between turns,
                                   // from its last turn to its end
    std::vector<double> in_click;  // ms, between turns from the click to its return
    int turns_in_runs = 0;
  };

  Gaps Measure(TForm1& form, BenchPrompts& prompts) {
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] { Stamp(Kind::kTurn); });
    prompts.on_question = [&] { Stamp(Kind::kTurn); };  // a person's box turns the loop
    form.StopBt->installEventFilter(this);
    ticks.start();
    clock_.start();
    Stamp(Kind::kTurn);
    form.AssignToPchBt->click();
    Stamp(Kind::kTurn);
    ticks.stop();
    form.StopBt->removeEventFilter(this);
    prompts.on_question = nullptr;
    return Split();
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Show) Stamp(Kind::kRunStart);
    if (event->type() == QEvent::Hide) Stamp(Kind::kRunEnd);
    return false;
  }

 private:
  enum class Kind { kTurn, kRunStart, kRunEnd };

  void Stamp(Kind kind) { stamps_.push_back({clock_.nsecsElapsed(), kind}); }

  Gaps Split() const {
    Gaps gaps;
    const auto ms = [](qint64 from, qint64 to) { return static_cast<double>(to - from) / 1e6; };
    qint64 last_turn = 0;
    qint64 last_in_run = 0;
    bool in_run = false;
    for (const auto& [time, kind] : stamps_) {
      switch (kind) {
        case Kind::kRunStart:
          in_run = true;
          last_in_run = time;
          break;
        case Kind::kRunEnd:
          if (in_run) gaps.in_runs.push_back(ms(last_in_run, time));
          in_run = false;
          break;
        case Kind::kTurn:
          if (time > 0) gaps.in_click.push_back(ms(last_turn, time));
          last_turn = time;
          if (in_run) {
            gaps.in_runs.push_back(ms(last_in_run, time));
            last_in_run = time;
            ++gaps.turns_in_runs;
          }
          break;
      }
    }
    return gaps;
  }

  QElapsedTimer clock_;
  std::vector<std::pair<qint64, Kind>> stamps_;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// One pass: a fresh window on fresh targets, mode both with the old assignments kept (every
// map read, as in run_benchmark.cpp), with or without the forecast and its question first.
void BM_WindowRun(benchmark::State& state) {
  const Library* library =
      LibraryOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (library == nullptr) {
    state.SkipWithError("no real patch of about 5 KB at hand");
    return;
  }
  const bool ask = state.range(2) != 0;
  std::vector<double> in_runs;
  double longest_in_runs = 0;
  double longest_in_click = 0;
  double turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    library->FreshCopies();
    QFile::remove(library->settings_file());
    const std::unique_ptr<QSettings> settings = OpenSettingsFile(library->settings_file());
    BenchPrompts prompts;
    auto form = std::make_unique<TForm1>(*settings, prompts);
    form->show();
    form->AssignGroup->SetItemIndex(static_cast<int>(AssignMode::kBoth));
    form->RemoveOld->setChecked(false);
    prompts.answers = {library->templates(), library->targets()};
    form->SelectTemplateFilesBt->click();
    form->AskBeforeRewriting->setChecked(ask);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    const ClickTimeline::Gaps gaps = ClickTimeline().Measure(*form, prompts);
    state.PauseTiming();
    if (prompts.errors != 0) state.SkipWithError("a box came up in the run");
    if (gaps.in_runs.empty()) state.SkipWithError("no run started");
    for (double gap : gaps.in_runs) longest_in_runs = std::max(longest_in_runs, gap);
    for (double gap : gaps.in_click) longest_in_click = std::max(longest_in_click, gap);
    in_runs.insert(in_runs.end(), gaps.in_runs.begin(), gaps.in_runs.end());
    turns += static_cast<double>(gaps.turns_in_runs);
    form.reset();
    state.ResumeTiming();
  }
  // Over every pass: the longest gap while a run went (the Stop button up), the 99th
  // percentile of those gaps, and the longest from the click to its return, which holds
  // what the window does before and after the runs (the report filled in).
  state.counters["max_gap_ms"] = longest_in_runs;
  state.counters["p99_gap_ms"] = Percentile(in_runs, 0.99);
  state.counters["click_max_gap_ms"] = longest_in_click;
  state.counters["turns"] = turns / static_cast<double>(state.iterations());  // a pass
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(library->targets().size()),
      benchmark::Counter::kIsRate);
}

// 2,000 targets, 8 templates; the rewrite alone (ask:0) and the forecast, its question and
// the rewrite (ask:1). A pass takes one to a few seconds; five of them give a few hundred
// gaps, enough for a 99th percentile (a single pass has too few: its p99 is its longest).
BENCHMARK(BM_WindowRun)
    ->ArgNames({"targets", "templates", "ask"})
    ->Args({2000, 8, 0})
    ->Args({2000, 8, 1})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A folder of copies of the real patch nearest 5 KB, each with its numbers moved, removed at
// exit.
class MapFolder {
 public:
  explicit MapFolder(int patches) {
    if (!folder_.isValid()) std::abort();
    const std::string bytes = RealPatchOfFiveKilobytes(QUILLMERE_REAL_CORPUS);
    if (bytes.empty()) return;
    usable_ = true;
    for (int i = 0; i < patches; ++i) {
      const QString path = folder_.filePath(QStringLiteral("patch%1.pch").arg(i));
      std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
          << Shifted(bytes, i % 16);
    }
  }
  bool usable() const { return usable_; }
  QString path() const { return folder_.path(); }

 private:
  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/quillmere-map-bench-XXXXXX")};
  bool usable_ = false;
};

// Misc, "Library Controller Map..." on a folder of 3,000 patches, from the menu's action to
// the table shown: the longest gap between turns of the event loop while the patches are
// read and the table is filled, the reading's end included. The files are in the page cache
// after the first pass.
void BM_WindowMap(benchmark::State& state) {
  static const MapFolder folder(static_cast<int>(state.range(0)));
  if (!folder.usable()) {
    state.SkipWithError("no real patch of about 5 KB at hand");
    return;
  }
  QTemporaryDir settings_folder;
  std::vector<double> gaps;
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<QSettings> settings =
        OpenSettingsFile(settings_folder.filePath(QStringLiteral("Quillmere.ini")));
    BenchPrompts prompts;
    prompts.folder = folder.path();
    auto form = std::make_unique<TForm1>(*settings, prompts);
    form->show();
    QCoreApplication::processEvents();
    QEventLoop mapped;
    QObject::connect(form->LibraryMapWindow, &TLibraryMapWindow::Mapped, &mapped,
                     &QEventLoop::quit);
    QElapsedTimer clock;
    std::vector<qint64> turns;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] { turns.push_back(clock.nsecsElapsed()); });
    state.ResumeTiming();
    ticks.start();
    clock.start();
    turns.push_back(0);
    form->LibraryMap1->trigger();
    if (form->LibraryMapWindow->mapping()) mapped.exec();
    turns.push_back(clock.nsecsElapsed());
    ticks.stop();
    state.PauseTiming();
    if (form->LibraryMapWindow->Model->rowCount() == 0) state.SkipWithError("no table shown");
    for (std::size_t k = 1; k < turns.size(); ++k) {
      gaps.push_back(static_cast<double>(turns[k] - turns[k - 1]) / 1e6);
      longest = std::max(longest, gaps.back());
    }
    form.reset();
    state.ResumeTiming();
  }
  state.counters["max_gap_ms"] = longest;
  state.counters["p99_gap_ms"] = Percentile(gaps, 0.99);
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WindowMap)
    ->ArgNames({"patches"})
    ->Arg(3000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The offscreen platform says what it cannot do for every window shown; the rest goes where
// it went before.
QtMessageHandler shown_messages = nullptr;

void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (shown_messages != nullptr) {
    shown_messages(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace
}  // namespace quillmere

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quillmere::shown_messages = qInstallMessageHandler(quillmere::QuietPlatform);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
