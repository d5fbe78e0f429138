#pragma once
// "-list": what an uninstall with this report and these switches would remove, written as
// console lines; nothing is touched.
namespace app {

void ListTargets();

}  // namespace app
