// What Windows shows of uninstaller.exe: its icon in every size that the shell asks for, and
// its version block, read back from the built file as Explorer reads them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "app/wizard/Uninstaller.hpp"

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/TestSupport.hpp"

using namespace testing_support;

namespace {

// The build's uninstaller under another name: Wine has a program of its own called
// uninstaller.exe, and its loader hands out that one's resources for any file of that name.
class ProductCopy {
 public:
  ProductCopy() : FFile(FFolder / L"product.exe") { platform::CopyFileTo(BuiltUninstaller(), FFile); }
  const std::wstring& Path() const { return FFile; }

 private:
  TempFolder FFolder{L"resources"};
  std::wstring FFile;
};

// The file's resources, loaded without running it.
class ResourceModule {
 public:
  explicit ResourceModule(const std::wstring& File)
      : FModule(LoadLibraryExW(File.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ResourceModule() {
    if (FModule) FreeLibrary(FModule);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE Get() const { return FModule; }

 private:
  HMODULE FModule;
};

// The size of the image in the icon group that Windows picks for Size, from the group's
// own directory: an exact entry, not one scaled from another size.
int StoredSize(HMODULE Module, int Size) {
  HRSRC group = FindResourceW(Module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  if (!group) return 0;
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(Module, group)));
  const int id = LookupIconIdFromDirectoryEx(directory, TRUE, Size, Size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceW(Module, MAKEINTRESOURCEW(id), RT_ICON);
  if (!image) return 0;
  HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(Module, image))),
                                        SizeofResource(Module, image), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  ICONINFO info{};
  BITMAP bitmap{};
  const bool read = icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (icon) DestroyIcon(icon);
  return read ? bitmap.bmWidth : 0;
}

// The colour at the middle of the box's left face, with the icon drawn over white.
COLORREF LeftFace(HICON Icon, int Size) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, Size, Size);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, Size, Size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, Icon, Size, Size, 0, nullptr, DI_NORMAL);
  const COLORREF colour = GetPixel(dc, Size * 4 / 16, Size / 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return colour;
}

std::wstring VersionText(const std::vector<BYTE>& Block, const std::wstring& Name) {
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring path = L"\\StringFileInfo\\040904B0\\" + Name;
  if (!VerQueryValueW(Block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
  return std::wstring(value, length && value[length - 1] == 0 ? length - 1 : length);
}

}  // namespace

TEST(Resources, TheIconHasEveryShellSizeAndShowsTheBox) {
  const ProductCopy product;
  const ResourceModule module(product.Path());
  ASSERT_TRUE(module.Get()) << "error " << GetLastError();
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(StoredSize(module.Get(), size), size);
    HICON icon = static_cast<HICON>(LoadImageW(module.Get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon);
    // The box's faces are blue: blue well above red.
    const COLORREF face = LeftFace(icon, size);
    EXPECT_GT(GetBValue(face), GetRValue(face) + 60) << std::hex << face;
    DestroyIcon(icon);
  }
}

TEST(Resources, TheVersionBlockNamesTheProduct) {
  const ProductCopy product;
  const std::wstring& file = product.Path();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "error " << GetLastError() << " for " << platform::ToUtf8(file);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed);
  const std::wstring version = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(VersionText(block, L"FileVersion"), version);
  EXPECT_EQ(VersionText(block, L"ProductVersion"), version);
  for (const wchar_t* name : {L"CompanyName", L"LegalCopyright", L"FileDescription", L"ProductName"})
    EXPECT_FALSE(VersionText(block, name).empty()) << platform::ToUtf8(name);
  EXPECT_EQ(VersionText(block, L"ProductName"), L"Uninstaller");
  EXPECT_NE(VersionText(block, L"LegalCopyright").find(VersionText(block, L"CompanyName")), std::wstring::npos);
}

// The window's fields are bound by name when its description is read: every component that
// the description names has its field, and every field names a component of the description,
// so that neither can change without the other.
TEST(Resources, TheWindowsFieldsAndItsDescriptionNameTheSameComponents) {
  const ProductCopy product;
  const ResourceModule module(product.Path());
  ASSERT_TRUE(module.Get());
  const HRSRC found = FindResourceW(module.Get(), L"TUNINSTALLER", RT_RCDATA);
  ASSERT_TRUE(found);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module.Get(), found)));
  const std::string text(bytes, SizeofResource(module.Get(), found));
  std::set<std::string> described;
  std::istringstream lines(text);
  bool root = true;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, name;
    if (!(words >> word) || word != "object" || !(words >> name)) continue;
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (std::exchange(root, false)) continue;  // the window itself
    described.insert(name);
  }
  std::set<std::string> fields;
  for (const platform::TFieldInfo& field : app::TUninstaller::StaticClass().Fields) fields.insert(platform::ToUtf8(field.Name));
  EXPECT_FALSE(described.empty());
  EXPECT_EQ(fields, described);
}
