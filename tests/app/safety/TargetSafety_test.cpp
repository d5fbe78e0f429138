/*
 * Exercises the rules that decide from a path's text whether a folder may be removed, whether the
 * path means exactly what it spells, whether a name is a single component, and whether one path
 * lies inside another. The protected folders are passed in as plain lists, so the tests need none
 * of the named folders on the disk. Each test walks a table of inputs and expected answers, and a
 * failing row does not stop the others.
 */
#include <gtest/gtest.h>

#include "app/safety/TargetSafety.hpp"

using app::IsLiteralPath;
using app::IsPlainName;
using app::IsSafeTarget;
using app::IsWithin;
using app::TProtectedFolders;

TEST(TargetSafety, RefusesRootsSystemAndUserFolders) {
  // The three lists protect differently. Nothing in or below the first may go, as
  // System32\\drivers shows. The second protects its folders and their parents, but not what lies
  // below: AppData is refused because Roaming is inside it, while Roaming\\App may go. The third
  // protects its folder and the direct children, so C:\\Users\\bob is refused and
  // C:\\Users\\ann\\Projects\\App is not.
  const TProtectedFolders folders{{L"C:\\Windows"},
                                  {L"C:\\Program Files", L"C:\\Users\\ann\\AppData\\Roaming", L"C:\\Users\\ann\\Desktop"},
                                  {L"C:\\Users"}};
  struct Case {
    const wchar_t* path;
    bool safe;
  };
  // The refused rows begin with paths that have no fixed place, such as a relative one or C:App,
  // which depends on the drive's current folder. Then come roots and shares without a folder below
  // them, and device paths. Letter case, a trailing separator and forward slashes must not change
  // an answer.
  const Case cases[] = {
      {L"C:\\Program Files\\App", true},
      {L"c:\\program files\\app\\", true},
      {L"C:\\Users\\ann\\AppData\\Roaming\\App", true},
      {L"C:\\Users\\ann\\Projects\\App", true},
      {L"\\\\server\\share\\apps\\App", true},
      {L"\\\\?\\C:\\Program Files\\App", true},
      {L"", false},
      {L"App", false},
      {L"..\\App", false},
      {L"C:", false},
      {L"C:App", false},
      {L"C:\\", false},
      {L"\\\\server\\share", false},
      {L"\\\\localhost\\C$\\Apps\\App", false},  // an administrative share: a drive by another name
      {L"\\\\?\\UNC\\host\\d$\\App", false},
      {L"\\\\server\\ADMIN$\\App", false},
      {L"\\\\server\\share\\", false},
      {L"\\\\.\\C:\\App", false},
      {L"C:\\Windows", false},
      {L"c:\\windows\\System32\\drivers", false},
      {L"C:\\Program Files", false},
      {L"C:\\PROGRAM FILES\\", false},
      {L"C:\\Program Files\\..", false},
      {L"C:\\Users", false},
      {L"C:\\Users\\bob", false},
      {L"C:\\Users\\ann\\AppData", false},
      {L"C:\\Users\\ann\\Desktop", false},
      {L"C:/Users/ann/Desktop/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeTarget(c.path, folders), c.safe) << std::wstring(c.path).size();
}

TEST(TargetSafety, PathsAreJudgedAsWritten) {
  struct Case {
    const wchar_t* path;
    bool literal;
  };
  const Case cases[] = {
      {L"C:\\Program Files\\App", true},
      {L"C:\\Program Files\\App\\", true},                // a trailing separator
      {L"C:\\Program Files\\\\App\\\\", true},          // doubled separators
      {L"C:/Program Files/App", true},
      {L"C:\\Program Files\\My.App\\v1.2", true},        // dots inside names
      {L"C:\\Program Files\\.hidden", true},              // a name that starts with a dot
      {L"\\\\?\\C:\\Program Files\\App", true},
      {L"\\\\server\\share\\App", true},
      {L"C:\\keep\\deep\\..", false},
      {L"C:\\Program Files\\Fuzz App\\..\\..\\keep", false},
      {L"C:/keep/deep/../", false},
      {L"C:\\Program Files\\App\\.", false},
      {L"C:\\Program Files\\.\\App", false},
      {L"C:\\Program Files\\App.", false},               // Win32 strips the dot
      {L"C:\\Program Files\\App...\\", false},
      {L"C:\\Program Files\\App \\bin", false},         // and the space
      {L"C:\\Program Files\\App\\ ", false},
      {L"C:\\Program Files\\App::$INDEX_ALLOCATION", false},  // the folder under a stream name
      {L"C:\\Program Files\\App:stream", false},
      {L"\\\\?\\C:\\keep\\..", false},
      {L"C:\\Program Files\\Fuzz*", false},                // names no folder of its own
      {L"C:\\Program Files\\Fuzz?App", false},
      {L"C:\\Program Files\\\"App\"", false},
      {L"C:\\Program Files\\App\t", false},
      {L"C:\\Program Files\\A<p>|", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLiteralPath(c.path), c.literal) << c.path;
}

TEST(TargetSafety, PlainNamesNameOneFileOrKey) {
  // Blanks, brackets and inner dots are ordinary parts of a name.
  for (const wchar_t* name : {L"Sample App", L"App (x64)", L"My.App"}) EXPECT_TRUE(IsPlainName(name));
  // Appended to a parent folder or key, each of these would name the parent itself, something
  // above or below it, or a place on another drive.
  for (const wchar_t* name : {L"", L".", L"..", L"..\\App", L"Vendor\\App", L"a/b", L"C:App"}) EXPECT_FALSE(IsPlainName(name));
}

// A path inside a folder, as the file system compares names; a longer name is no child.
TEST(TargetSafety, WithinAFolder) {
  struct Case {
    const wchar_t *path, *folder;
    bool within;
  };
  // A folder counts as within itself. The match must end at a separator: C:\\Apples begins with
  // the text C:\\App but is a different folder. The long-path prefixes are left out of the
  // comparison on either side, so \\\\?\\UNC\\server\\share equals \\\\server\\share. An empty
  // folder contains nothing, not even an empty path.
  const Case cases[] = {
      {L"C:\\App", L"C:\\App", true},
      {L"C:\\App\\u.log", L"C:\\App", true},
      {L"C:\\App\\bin\\u.log", L"C:\\App\\", true},
      {L"c:/app/U.LOG", L"C:\\APP", true},
      {L"\\\\?\\C:\\App\\u.log", L"C:\\App", true},
      {L"C:\\App\\u.log", L"\\\\?\\C:\\App", true},
      {L"\\\\?\\UNC\\server\\share\\App\\u.log", L"\\\\server\\share\\App", true},
      {L"C:\\Apples\\u.log", L"C:\\App", false},
      {L"C:\\App.log", L"C:\\App", false},
      {L"C:\\", L"C:\\App", false},
      {L"D:\\App\\u.log", L"C:\\App", false},
      {L"C:\\App\\u.log", L"", false},
      {L"", L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}
