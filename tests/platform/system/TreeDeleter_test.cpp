// The tree deleter on real folders of the prefix: what it removes, what it leaves and reports,
// what it offers the caller for an entry left, and that it walks any depth without recursion.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/TreeDeleter.hpp"
#include "tests/support/TestSupport.hpp"

using namespace testing_support;
using platform::TTreeDeleter;
using platform::UniqueFileHandle;

namespace {

void MakeFile(const std::wstring& Path, DWORD Attributes = FILE_ATTRIBUTE_NORMAL) {
  WriteTextFile(Path, "content");
  if (Attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(Path.c_str(), Attributes);
}

void MakeFolder(const std::wstring& Path) { platform::ForceDirectories(Path); }

// The names directly in Folder, in the order in which the system lists them (the deleter's).
std::vector<std::wstring> Listed(const std::wstring& Folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const platform::UniqueFindHandle find(FindFirstFileW((Folder + L"\\*").c_str(), &data));
  if (!find) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find.get(), &data));
  return names;
}

// What a case holds open while the deletion runs, and what its callback may use.
struct Held {
  std::vector<UniqueFileHandle> Files;
  std::vector<platform::UniqueKernelHandle> Mappings;
  std::vector<const void*> Views;
  std::wstring Away;  // a folder outside the tree
  UniqueFileHandle AwayHandle;
  TTreeDeleter::TLeftEntry* Stashed = nullptr;
  std::function<void()> OnFirstLeft;
  int Swapped = 0;  // entries changed between the listing and the deletion
  ~Held() {
    for (const void* view : Views) UnmapViewOfFile(view);
  }
};

UniqueFileHandle Hold(const std::wstring& Path, DWORD Share) {
  return UniqueFileHandle(CreateFileW(Path.c_str(), GENERIC_READ, Share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

struct Case {
  const char* Name;
  std::function<void(const std::wstring& Root, Held& H)> Make;
  std::vector<std::wstring> Keep;
  bool MoveLeftFile = false;      // the callback moves a left file out of the tree
  bool LeftGoLater = false;       // the callback says that a left entry goes later
  std::map<std::wstring, unsigned long> Reported;  // entries left (relative paths), with their codes
  std::vector<std::wstring> Pending;               // folders reported pending
  std::vector<std::wstring> Stay;                  // entries still there afterwards ("" the root)
  std::vector<std::wstring> Gone;                  // entries gone afterwards
  int Swapped = 0;                                 // entries the case changes mid-run
  std::wstring KeptWhole = {};                     // the folder KeepFolder keeps, if any
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {"read-only entries at every depth go",
       [](const std::wstring& root, Held&) {
         MakeFile(root + L"\\a.txt", FILE_ATTRIBUTE_READONLY);
         MakeFile(root + L"\\sub\\b.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
         MakeFile(root + L"\\sub\\deeper\\c.txt", FILE_ATTRIBUTE_READONLY);
         SetFileAttributesW((root + L"\\sub\\deeper").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       {}, false, false, {}, {}, {}, {L""}},
      {"a file swapped for a folder, and a folder for a file, after the listing",
       [](const std::wstring& root, Held& h) {
         for (int i = 0; i < 8; ++i) MakeFile(root + L"\\entry" + std::to_wstring(i));
         for (int i = 0; i < 4; ++i) MakeFile(root + L"\\folder" + std::to_wstring(i) + L"\\inside.txt");
         // The first file listed is held; while it is reported, the files listed after it
         // become folders and the folders files: the deleter meets them changed.
         std::wstring first;
         for (const std::wstring& name : Listed(root))
           if (name.rfind(L"entry", 0) == 0) {
             first = name;
             break;
           }
         h.Files.push_back(Hold(root + L"\\" + first, FILE_SHARE_READ));
         h.OnFirstLeft = [root, first, &h] {
           std::vector<std::wstring> names;
           for (int i = 0; i < 8; ++i) names.push_back(L"entry" + std::to_wstring(i));
           for (int i = 0; i < 4; ++i) names.push_back(L"folder" + std::to_wstring(i));
           for (const std::wstring& name : names) {
             const std::wstring path = root + L"\\" + name;
             if (name == first) continue;
             const DWORD attributes = GetFileAttributesW(path.c_str());
             if (attributes == INVALID_FILE_ATTRIBUTES) continue;  // deleted already
             if (name.rfind(L"entry", 0) == 0 && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
               DeleteFileW(path.c_str());
               MakeFile(path + L"\\now a folder.txt");
               ++h.Swapped;
             } else if (name.rfind(L"folder", 0) == 0) {
               platform::DeleteDirectoryTree(path);
               MakeFile(path);
               ++h.Swapped;
             }
           }
         };
       },
       {}, false, false, {{L"*held", ERROR_SHARING_VIOLATION}}, {}, {L"", L"*held"}, {}, 7 + 4},
      {"Keep leaves entries of the top folder, in any letter case, and the folder with them",
       [](const std::wstring& root, Held&) {
         MakeFile(root + L"\\Keep.TXT");
         MakeFile(root + L"\\kept folder\\inside.txt");
         MakeFile(root + L"\\other.txt");
         MakeFile(root + L"\\sub\\keep.txt");  // only the top folder's entries are kept
       },
       {L"keep.txt", L"KEPT FOLDER"}, false, false, {}, {},
       {L"", L"Keep.TXT", L"kept folder\\inside.txt"}, {L"other.txt", L"sub"}},
      {"a folder held without delete sharing loses its contents and is reported",
       [](const std::wstring& root, Held& h) {
         MakeFile(root + L"\\busy\\a.txt");
         MakeFile(root + L"\\busy\\inner\\b.txt");
         MakeFile(root + L"\\free\\c.txt");
         h.Files.push_back(Hold(root + L"\\busy", FILE_SHARE_READ | FILE_SHARE_WRITE));
       },
       {}, false, false, {{L"busy", ERROR_SHARING_VIOLATION}}, {}, {L"", L"busy"},
       {L"busy\\a.txt", L"busy\\inner", L"free"}},
      {"a file held without delete sharing that goes later: the folders it keeps are pending",
       [](const std::wstring& root, Held& h) {
         MakeFile(root + L"\\sub\\held.txt");
         MakeFile(root + L"\\sub\\other.txt");
         MakeFile(root + L"\\free.txt");
         h.Files.push_back(Hold(root + L"\\sub\\held.txt", FILE_SHARE_READ));
       },
       {}, false, true, {{L"sub\\held.txt", ERROR_SHARING_VIOLATION}}, {L"sub", L""},
       {L"", L"sub\\held.txt"}, {L"sub\\other.txt", L"free.txt"}},
      {"a mapped file that the system will not delete is moved out in its callback",
       [](const std::wstring& root, Held& h) {
         MakeFile(root + L"\\sub\\mapped.bin");
         MakeFile(root + L"\\sub\\other.txt");
         UniqueFileHandle file(CreateFileW((root + L"\\sub\\mapped.bin").c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
         h.Mappings.emplace_back(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
         h.Views.push_back(MapViewOfFile(h.Mappings.back().get(), FILE_MAP_READ, 0, 0, 0));
       },
       {}, true, false, {{L"sub\\mapped.bin", ERROR_ACCESS_DENIED}}, {}, {}, {L""}},
      {"KeepFolder keeps a folder inside the tree whole, and the folders above it, without a report",
       [](const std::wstring& root, Held&) {
         MakeFile(root + L"\\a\\other\\x.txt");
         MakeFile(root + L"\\a\\kept\\y.txt");
         MakeFile(root + L"\\b\\z.txt");
       },
       {}, false, false, {}, {}, {L"", L"a", L"a\\kept\\y.txt"}, {L"a\\other", L"b"}, 0, L"a\\kept"},
  };
  return cases;
}

class TreeDeleterCases : public ::testing::TestWithParam<size_t> {};

TEST_P(TreeDeleterCases, LeavesAndReportsWhatItMust) {
  const Case& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TempFolder temp(L"tree"), away(L"away");
  const std::wstring root = temp / L"root";
  MakeFolder(root);
  Held held;
  c.Make(root, held);
  held.AwayHandle = Hold(away.Path(), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  TTreeDeleter deleter;
  deleter.Keep = c.Keep;
  std::map<std::wstring, unsigned long> reported;
  std::vector<std::wstring> pending;
  const std::wstring prefix = platform::ToLongPath(root);
  const auto relative = [&](const std::wstring& path) {
    return path == prefix ? std::wstring() : path.substr(prefix.size() + 1);
  };
  deleter.OnEntryLeft = [&](const std::wstring& path, unsigned long code, TTreeDeleter::TLeftEntry& entry) {
    reported[relative(path)] = code;
    held.Stashed = &entry;
    if (held.OnFirstLeft) std::exchange(held.OnFirstLeft, nullptr)();
    if (c.MoveLeftFile) {
      EXPECT_TRUE(entry.MoveTo(held.AwayHandle.get(), L"moved.bin")) << GetLastError();
    } else {
      // Only a file that the deleter holds open can be moved: not a folder, not a file it could not open.
      EXPECT_FALSE(entry.MoveTo(held.AwayHandle.get(), L"never.bin"));
    }
    return c.LeftGoLater;
  };
  deleter.KeepFolder = [&](const std::wstring& path) { return relative(path) == c.KeptWhole; };
  deleter.OnFolderPending = [&](const std::wstring& path) {
    pending.push_back(relative(path));
  };
  deleter.Run(root);

  std::map<std::wstring, unsigned long> expected;
  for (const auto& [path, code] : c.Reported) expected[path == L"*held" ? reported.begin()->first : path] = code;
  EXPECT_EQ(reported, expected);
  EXPECT_EQ(pending, c.Pending);
  for (std::wstring path : c.Stay) {
    if (path == L"*held") path = reported.empty() ? L"?" : reported.begin()->first;
    EXPECT_TRUE(Exists(path.empty() ? root : root + L"\\" + path)) << platform::ToUtf8(path);
  }
  for (const std::wstring& path : c.Gone)
    EXPECT_FALSE(Exists(path.empty() ? root : root + L"\\" + path)) << platform::ToUtf8(path);
  if (c.MoveLeftFile) {
    EXPECT_TRUE(Exists(away / L"moved.bin"));
  }
  // The entry offered is revoked once its callback has returned.
  if (held.Stashed) {
    EXPECT_FALSE(held.Stashed->MoveTo(held.AwayHandle.get(), L"late.bin"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(Exists(away / L"late.bin"));
  }
  EXPECT_EQ(held.Swapped, c.Swapped);
  if (c.Swapped) {
    EXPECT_EQ(Listed(root), std::vector<std::wstring>{reported.begin()->first}) << "only the held file stays";
  }
  // What the case held is let go before the folders are cleaned up.
  held.Files.clear();
  for (const void* view : held.Views) UnmapViewOfFile(view);
  held.Views.clear();
  held.Mappings.clear();
  held.AwayHandle.reset();
}

INSTANTIATE_TEST_SUITE_P(Table, TreeDeleterCases, ::testing::Range<size_t>(0, Cases().size()));

// Large enough for the deleter to take more threads.
void MakeBulk(const std::wstring& Root, int Folders, int FilesEach) {
  for (int f = 0; f < Folders; ++f) {
    const std::wstring folder = Root + L"\\level" + std::to_wstring(f % 3) + L"\\bulk" + std::to_wstring(f);
    MakeFolder(folder);
    for (int i = 0; i < FilesEach; ++i) MakeFile(folder + L"\\file" + std::to_wstring(i) + L".dat");
  }
}

TEST(TreeDeleter, ALargeTreeGoesWholeOnSeveralThreadsAndCountsWhatWent) {
  TempFolder temp(L"bulk");
  const std::wstring root = temp / L"root";
  MakeBulk(root, 60, 50);
  MakeFile(root + L"\\level1\\bulk31\\held.txt");
  UniqueFileHandle held = Hold(root + L"\\level1\\bulk31\\held.txt", FILE_SHARE_READ);
  TTreeDeleter deleter;
  std::vector<std::wstring> left;
  std::atomic<int> inside{0}, overlapped{0};
  std::set<std::thread::id> threads;
  unsigned long logged = 0;
  // The callbacks run one at a time, whatever thread met their entry.
  const auto enter = [&] {
    if (++inside > 1) ++overlapped;
    threads.insert(std::this_thread::get_id());
  };
  deleter.OnEntryLeft = [&](const std::wstring& path, unsigned long, TTreeDeleter::TLeftEntry&) {
    enter();
    left.push_back(path);
    --inside;
    return false;
  };
  deleter.OnEntryDeleted = [&](const std::wstring&, bool) {
    enter();
    ++logged;
    --inside;
  };
  deleter.Run(root);
  EXPECT_EQ(overlapped.load(), 0);
  EXPECT_GT(threads.size(), 1u) << "a tree this large is taken by several threads";
  EXPECT_EQ(logged, deleter.FilesDeleted() + deleter.FoldersDeleted());
  EXPECT_EQ(left, std::vector<std::wstring>{platform::ToLongPath(root + L"\\level1\\bulk31\\held.txt")});
  EXPECT_EQ(deleter.FilesDeleted(), 3000u);
  EXPECT_EQ(deleter.FoldersDeleted(), 2u + 59u);  // every bulk folder and level folder but the held file's
  held.reset();
  deleter.Run(root);
  EXPECT_FALSE(Exists(root));
  EXPECT_EQ(deleter.FilesDeleted(), 3001u);
  EXPECT_EQ(deleter.FoldersDeleted(), 2u + 59u + 3u);
}

TEST(TreeDeleter, AnExceptionFromACallbackStopsTheRunAndLeavesTheDeleterUsable) {
  TempFolder temp(L"throw");
  const std::wstring root = temp / L"root";
  MakeBulk(root, 60, 50);
  MakeFile(root + L"\\level2\\bulk59\\held.txt");
  UniqueFileHandle held = Hold(root + L"\\level2\\bulk59\\held.txt", FILE_SHARE_READ);
  TTreeDeleter deleter;
  deleter.OnEntryLeft = [&](const std::wstring&, unsigned long, TTreeDeleter::TLeftEntry&) -> bool {
    throw std::runtime_error("the caller gives up");
  };
  EXPECT_THROW(deleter.Run(root), std::runtime_error);
  EXPECT_TRUE(Exists(root));
  held.reset();
  deleter.OnEntryLeft = nullptr;
  deleter.Run(root);
  EXPECT_FALSE(Exists(root));
}

// Starts a Unix program (under Wine) and leaves it: Wine neither waits for one nor hands back
// handles that mean anything, so the caller polls for what the program does.
bool StartUnixProgram(std::wstring CommandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  return CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info) != 0;
}

// Makes a chain of Levels folders, each named Name, under Root (under Wine, with a Unix
// program): each is made relative to the one above, so that no path ever names it.
bool MakeChain(const TempFolder& Temp, const std::wstring& Root, int Levels, const std::string& Name) {
  const std::wstring script = Temp / L"chain.py", made = Temp / L"made";
  WriteTextFile(script,
                "import os, sys\n"
                "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
                "for i in range(" + std::to_string(Levels) + "):\n"
                "    os.mkdir('" + Name + "', dir_fd=fd)\n"
                "    inner = os.open('" + Name + "', os.O_RDONLY, dir_fd=fd)\n"
                "    os.close(fd)\n"
                "    fd = inner\n"
                "open(sys.argv[2], 'w').close()\n");
  return StartUnixProgram(L"/usr/bin/python3 \"" + UnixPath(script) + L"\" \"" + UnixPath(Root) + L"\" \"" +
                          UnixPath(made) + L"\"") &&
         PollUntil([&] { return Exists(made); }, "the chain of folders", 60000);
}

// The deleter keeps its folders on the heap: a chain far deeper than a recursion on this small
// a stack could walk (a few hundred bytes a level) goes, on a thread with 64 KiB of stack.
// Wine resolves every path opened one link at a time, so each level costs in proportion to its
// depth squared there: 600 levels keep the test short.
TEST(TreeDeleter, AChainDeeperThanTheStackCouldRecurseGoes) {
  TempFolder temp(L"chain");
  const std::wstring root = temp / L"root";
  MakeFolder(root);
  if (UnixPath(root).empty()) GTEST_SKIP() << "the chain is made by a Unix program";
  ASSERT_TRUE(MakeChain(temp, root, 600, "d"));
  struct Run {
    std::wstring Root;
    unsigned long Folders = 0;
    bool Left = false;
  } run{root};
  const platform::UniqueKernelHandle thread(CreateThread(
      nullptr, 64 * 1024,
      [](void* p) -> DWORD {
        auto& r = *static_cast<Run*>(p);
        TTreeDeleter deleter;
        deleter.Threads = 1;
        deleter.OnEntryLeft = [&](const std::wstring&, unsigned long, TTreeDeleter::TLeftEntry&) {
          r.Left = true;
          return false;
        };
        deleter.Run(r.Root);
        r.Folders = deleter.FoldersDeleted();
        return 0;
      },
      &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  ASSERT_TRUE(thread);
  ASSERT_EQ(WaitForSingleObject(thread.get(), 90000), WAIT_OBJECT_0) << "the deletion of the chain";
  EXPECT_FALSE(run.Left);
  EXPECT_EQ(run.Folders, 601u);
  EXPECT_FALSE(Exists(root));
}

// 10,000 levels: the walk ends, with the chain gone or with what the system's path limit
// keeps reported; nothing stays unreported.
TEST(TreeDeleter, AChainOfTenThousandFoldersEndsWithoutACrash) {
  TempFolder temp(L"chain");
  const std::wstring root = temp / L"root";
  MakeFolder(root);
  if (UnixPath(root).empty()) GTEST_SKIP() << "the chain is made by a Unix program";
  ASSERT_TRUE(MakeChain(temp, root, 10000, std::string(100, 'd')));
  TTreeDeleter deleter;
  std::vector<unsigned long> codes;
  deleter.OnEntryLeft = [&](const std::wstring&, unsigned long code, TTreeDeleter::TLeftEntry&) {
    codes.push_back(code);
    return false;
  };
  const auto started = GetTickCount64();
  deleter.Run(root);
  std::printf("the deletion of the chain took %llu ms, %lu folders went\n", GetTickCount64() - started,
              deleter.FoldersDeleted());
  if (Exists(root)) {
    ASSERT_FALSE(codes.empty()) << "the chain stays, and nothing says why";
    std::printf("the chain stays, the first code %lu\n", codes.front());
    ASSERT_TRUE(StartUnixProgram(L"/bin/rm -rf \"" + UnixPath(root) + L"\""));
    EXPECT_TRUE(PollUntil([&] { return !Exists(root); }, "the removal of the chain", 60000));
  } else {
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(deleter.FoldersDeleted(), 10001u);
  }
}

}  // namespace
