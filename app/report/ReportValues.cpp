#include "app/report/ReportValues.hpp"

#include "platform/system/IntegerText.hpp"

namespace app {

bool IsKnownReportVersion(const std::wstring& Value) { return Value == kReportVersion; }

bool IsReportFlagSet(const std::wstring& Value) {
  int number = 0;
  return platform::TryStrToInt(Value, number) && number != 0;
}

}  // namespace app
