// The words of the box that asks before a rewrite, from a forecast.
#pragma once

#include <QString>

namespace quillmere {

struct Forecast;
struct RunOptions;

// One line per count, the templates' troubles only when there are any.
QString ForecastText(const Forecast& forecast, const RunOptions& options);

}  // namespace quillmere
