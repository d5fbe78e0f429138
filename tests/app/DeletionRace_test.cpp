// Someone works against the uninstaller while it deletes: the data folder lies in the user's
// profile, so any process of that user may replace a folder there that the deletion has not
// reached yet by a link to a folder of its choice. The deletion must never follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 150;
constexpr int kDecoyFiles = 20;

std::wstring Bulk(const SampleInstallation& app, int folder) {
  return app.DataPath() + L"\\bulk" + std::to_wstring(folder);
}

}  // namespace

TEST(DeletionRace, AFolderSwappedForALinkMidDeletionLeadsNowhere) {
  if (UnixPath(L"C:\\").empty()) GTEST_SKIP() << "the swap is made with Unix commands";
  // A swap made while its folder was being deleted proves nothing about the link being named:
  // rounds go on past the third until one has met the link, up to the sixth.
  int metTheLink = 0;
  for (int round = 1; round <= 3 || (metTheLink == 0 && round <= 6); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    TempFolder decoy(L"decoy"), away(L"away");
    for (int i = 0; i < kDecoyFiles; ++i) WriteTextFile(decoy / (L"precious" + std::to_wstring(i) + L".txt"), "keep");
    WriteTextFile(decoy / L"nested\\deeper.txt", "keep");
    for (int f = 0; f < kFolders; ++f)
      for (int i = 0; i < kFilesPerFolder; ++i)
        WriteTextFile(Bulk(app, f) + L"\\file" + std::to_wstring(i) + L".dat", std::string(2000, 'x'));

    // Once the install folder's contents are gone, the deletion turns to the data folder: the
    // last folder there that is still whole, the furthest from where the deletion is, is swapped.
    std::atomic<int> swapped{-1};
    std::atomic<bool> whole{false};
    std::thread attacker([&] {
      if (!PollUntil([&] { return !Exists(app.InstallPath() + L"\\bin"); }, "the install folder's contents to go", 60000))
        return;
      for (int f = kFolders - 1; f >= 0; --f) {
        if (CountFiles(Bulk(app, f)) != kFilesPerFolder) continue;
        const std::wstring moved = away / (L"bulk" + std::to_wstring(f));
        if (!SwapForLink(Bulk(app, f), moved, decoy.Path())) return;
        swapped = f;
        // Untouched when the link went in: then the deletion has certainly met the link.
        whole = CountFiles(moved) == kFilesPerFolder;
        return;
      }
    });
    TempFolder logs(L"logs");
    const ProcessResult run = RunFromCmd(BinPath(L"uninstaller.exe"), L"-r \"" + app.Report() + L"\" -silent -log \"" + (logs / L"u.log") + L"\"");
    attacker.join();
    ASSERT_GE(swapped.load(), 0) << "the deletion ended before a folder could be swapped";

    for (int i = 0; i < kDecoyFiles; ++i)
      EXPECT_EQ(ReadTextFile(decoy / (L"precious" + std::to_wstring(i) + L".txt")), "keep") << i;
    EXPECT_EQ(ReadTextFile(decoy / L"nested\\deeper.txt"), "keep");
    const std::wstring link = Bulk(app, swapped);
    std::printf("round %d: folder %d swapped %s\n", round, swapped.load(), whole ? "before the deletion reached it" : "while it was deleted");
    if (whole) {
      ++metTheLink;
      const std::vector<std::string> lines = Lines(run.Output);
      EXPECT_EQ(run.ExitCode, 1u) << run.Output;
      EXPECT_NE(std::find(lines.begin(), lines.end(), "(!) Some files could not be removed:"), lines.end())
          << run.Output;
      const std::string named = "(!) \"" + ToUtf8(link) + "\": ";
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(named, 0) == 0; }))
          << run.Output;
      EXPECT_EQ(lines.back(), "<!> Error: an error occurred");
    }
    // Everything else of the data folder went.
    for (int f = 0; f < kFolders; ++f) {
      if (f != swapped) {
        EXPECT_FALSE(Exists(Bulk(app, f))) << f << run.Output << ReadTextFile(logs / L"u.log");
      }
    }
    // A failed run keeps only what the record's command needs to finish the job.
    EXPECT_EQ(CountFiles(app.InstallPath()), 2);
    EXPECT_TRUE(Exists(app.Report()) && Exists(app.Uninstaller()));
    // Wine cannot remove a link without following it; one left behind would lead the next
    // test process of the same number into the old decoy.
    EXPECT_TRUE(!Exists(link) || RemoveFolderLink(link));
  }
  EXPECT_GE(metTheLink, 1) << "no round swapped a folder before the deletion reached it, so none showed the link named";
}
