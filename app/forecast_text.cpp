#include "forecast_text.h"

#include <QCoreApplication>
#include <QStringList>

#include "forecast.h"

namespace quillmere {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Forecast", text); }

QString Count(const char* label, int count) { return Tr(label).arg(count); }

}  // namespace

QString ForecastText(const Forecast& forecast, const RunOptions& options) {
  const RunCounts& counts = forecast.counts;
  QStringList lines;
  lines << Count("Rewrite the %1 chosen target patch files?", forecast.targets) << QString();
  lines << Count("Would be rewritten: %1", counts.rewritten)
        << Count("Would stay unchanged: %1", counts.unchanged)
        << Count("Not valid patches: %1", counts.not_valid)
        << Count("Cannot be rewritten: %1", counts.not_written)
        << Count("Share no module with any template: %1", forecast.sharing_no_module);
  if (forecast.sharing_no_module > 0 && options.remove_old) {
    lines << Tr(
        "With \"Remove old assignments\" checked these only lose their own "
        "assignments.");
  }
  lines << Count("Own assignments that would be dropped: %1", forecast.own_assignments_dropped);
  lines << (options.match_rule == MatchRule::kNamesThenTypes
                ? Tr("Modules match by type and name, then by type in order where names "
                     "differ.")
                : Tr("Modules match by type and name."));
  lines << (options.keep_backups ? Tr("Backup copies are kept as NAME.pch~.")
                                 : Tr("No backup copies are kept."));
  if (counts.backup_problems > 0) {
    lines << Count("Would be rewritten without a backup: %1", counts.backup_problems);
  }
  lines << Tr("Misc, \"Undo Last Run\" puts the rewritten files back.");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace quillmere
