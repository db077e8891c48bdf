/*
 * Turns a forecast's counts and the run's options into the text of the box that asks before
 * rewriting. The question and an empty line come first, then the counts, the matching rule, what
 * happens to backups and how to undo. Lines are collected in a list and joined at the end, so one
 * that does not apply leaves no gap.
 */
#include "forecast_text.h"

#include <QCoreApplication>
#include <QStringList>

#include "forecast.h"

namespace quillmere {
namespace {

// The box's words, in the window's language.
struct Words {
  // Gives tr() the context "Forecast", under which the translations of these texts must be filed.
  Q_DECLARE_TR_FUNCTIONS(Forecast)
};

}  // namespace

QString ForecastText(const Forecast& forecast, const RunOptions& options) {
  const RunCounts& counts = forecast.counts;
  QStringList lines;
  // The number is that of all chosen targets, not of those that would change: with 12 chosen and 2
  // of them not valid, the question still says 12. The translator picks the plural form from %n.
  lines << Words::tr("Rewrite the %n chosen target patch files?", nullptr, forecast.targets)
        << QString();
  lines << Words::tr("Would be rewritten: %1").arg(counts.rewritten)
        << Words::tr("Would stay unchanged: %1").arg(counts.unchanged)
        << Words::tr("Not valid patches: %1").arg(counts.not_valid)
        << Words::tr("Cannot be rewritten: %1").arg(counts.not_written)
        << Words::tr("Share no module with any template: %1").arg(counts.sharing_no_module);
  // Explains the count just above it, so it must stay directly below that line.
  if (counts.sharing_no_module > 0 && options.remove_old) {
    lines << Words::tr(
        "With \"Remove old assignments\" checked these only lose their own "
        "assignments.");
  }
  lines << Words::tr("Own assignments that would be dropped: %1").arg(counts.own_dropped)
        << Words::tr("%n own assignments give way to the templates' numbers", nullptr,
                     counts.own_taken)
        << Words::tr("Template assignments that would not land: %1").arg(counts.not_landing)
        << Words::tr("Parameters the templates address left with no number: %1")
               .arg(counts.without_number)
        << Words::tr("Targets whose only change is in their morph assignments: %1")
               .arg(counts.morph_only);
  // There is no default: a rule added to MatchRule needs its own case here, or the box says
  // nothing about matching.
  switch (options.match_rule) {
    case MatchRule::kNames:
      lines << Words::tr("Modules match by type and name.");
      break;
    case MatchRule::kNamesThenTypes:
      lines << Words::tr(
          "Modules match by type and name, then by type in order where names differ.");
      break;
    case MatchRule::kNamesThenRoles:
      lines << Words::tr(
          "Modules match by type and name, then by what they do in their patch's cables, "
          "then by type in order.");
      break;
  }
  lines << (options.keep_backups ? Words::tr("Backup copies are kept as NAME.pch~.")
                                 : Words::tr("No backup copies are kept."));
  // Shown only when it applies, unlike the counts above, which appear even at zero.
  if (counts.backup_problems > 0) {
    lines << Words::tr("Would be rewritten without a backup: %1").arg(counts.backup_problems);
  }
  lines << Words::tr("Misc, \"Undo Last Run\" puts the rewritten files back.");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace quillmere
