#pragma once
// "-list": what an uninstall with this report and these switches would do, worked out by the
// judgements that the steps themselves use, and nothing is touched. Written as console lines,
// or with "-json" as one JSON document on standard output.
#include <string>

#include "app/run/RunState.hpp"

namespace app {

// Works out the listing and writes its lines; with "-json" it is held for FinishListing.
void ListTargets(const TRunState& Run);
// True for a run that writes its listing as one JSON document ("-list -json", no help): its
// console lines are held back (HoldListingLine takes them from the console), so that standard
// output carries the document alone.
bool ListsAsJson();
// A console line of such a run: a refusal or an error, which the document carries instead.
void HoldListingLine(const std::wstring& Text);
// At the end of such a run, with its exit status: writes the document (what ListTargets
// worked out, or what is known of a run refused before it).
void FinishListing(const TRunState& Run, int ExitStatus);

}  // namespace app
