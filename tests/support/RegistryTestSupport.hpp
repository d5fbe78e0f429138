#pragma once
// Registry fixtures shared by the tests of both libraries' registry objects.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Registry.hpp"

namespace test {

// Software\UninstallerTests\<Name> under a root, empty at the start of the test and removed
// with everything below it at the end.
class TestKey {
 public:
  TestKey(HKEY root, const std::wstring& name) : root_(root), path_(L"Software\\UninstallerTests\\" + name) {
    Remove();
    platform::TRegistry registry(KEY_ALL_ACCESS);
    registry.SetRootKey(root_);
    registry.CreateKey(path_);
  }
  ~TestKey() { Remove(); }
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;

  const std::wstring& Path() const { return path_; }
  // A platform object opened at the key or below it, created when missing.
  platform::TRegistry& Open(const std::wstring& sub = L"") {
    opened_.SetRootKey(root_);
    opened_.CloseKey();
    opened_.OpenKey(L"\\" + Join(sub), true);
    return opened_;
  }
  bool Exists(const std::wstring& sub) {
    platform::TRegistry registry(KEY_READ);
    registry.SetRootKey(root_);
    return registry.KeyExists(Join(sub));
  }

 private:
  std::wstring Join(const std::wstring& sub) const { return sub.empty() ? path_ : path_ + L"\\" + sub; }
  void Remove() {
    platform::TRegistry registry(KEY_ALL_ACCESS);
    registry.SetRootKey(root_);
    registry.DeleteKey(path_);
  }

  HKEY root_;
  std::wstring path_;
  platform::TRegistry opened_{KEY_ALL_ACCESS};
};

// Collects the texts of message boxes instead of showing them.
class MessageCapture {
 public:
  MessageCapture()
      : previous_(platform::SetMessageBoxHandler([this](const std::wstring& text, const std::wstring&, unsigned) {
          Texts.push_back(text);
          return IDOK;
        })) {}
  ~MessageCapture() { platform::SetMessageBoxHandler(std::move(previous_)); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<std::wstring> Texts;

 private:
  platform::TMessageBoxHandler previous_;
};

inline const std::wstring kReadErrorText = L"Windows Registry Error: Cannot read from the Windows Registry";
inline const std::wstring kAccessDeniedText = L"Windows Registry Error: Access Denied";

// The same key path under HKLM, under HKCU and under a third key that a registry object can
// be given as its default root, each holding a Marker value that tells them apart.
class LocationKeys {
 public:
  LocationKeys(const std::wstring& name, const std::vector<std::wstring>& relativePrefixes)
      : machine_(HKEY_LOCAL_MACHINE, name), user_(HKEY_CURRENT_USER, name), Path(L"Software\\UninstallerTests\\" + name + L"\\Key") {
    machine_.Open(L"Key").WriteString(L"Marker", L"HKLM");
    user_.Open(L"Key").WriteString(L"Marker", L"HKCU");
    user_.Open(L"Base\\" + Path).WriteString(L"Marker", L"relative");
    for (const auto& prefix : relativePrefixes) user_.Open(L"Base\\" + prefix + L"\\" + Path).WriteString(L"Marker", L"relative");
    RegOpenKeyExW(HKEY_CURRENT_USER, (user_.Path() + L"\\Base").c_str(), 0, KEY_ALL_ACCESS, base_.put());
  }
  // Stands in for a root: locations that name no root are taken below it.
  HKEY Base() const { return base_.get(); }

 private:
  TestKey machine_, user_;
  platform::UniqueKey base_;

 public:
  const std::wstring Path;  // below each of the three
};

// A DWORD value of the current user, set by the test and put back as it was at the end.
class UserValue {
 public:
  UserValue(std::wstring key, std::wstring name) : key_(std::move(key)), name_(std::move(name)) {
    platform::TRegistry r(KEY_ALL_ACCESS);
    r.SetRootKey(HKEY_CURRENT_USER);
    if (r.OpenKey(key_, false) && r.ValueExists(name_)) saved_ = r.ReadInteger(name_);
  }
  ~UserValue() {
    if (saved_) Set(*saved_);
    else Remove();
  }
  void Set(std::uint32_t value) {
    platform::TRegistry r(KEY_ALL_ACCESS);
    r.SetRootKey(HKEY_CURRENT_USER);
    r.OpenKey(key_, true);
    r.WriteInteger(name_, static_cast<int>(value));
  }
  void Remove() {
    platform::TRegistry r(KEY_ALL_ACCESS);
    r.SetRootKey(HKEY_CURRENT_USER);
    if (r.OpenKey(key_, false)) r.DeleteValue(name_);
  }

 private:
  std::wstring key_, name_;
  std::optional<int> saved_;
};

constexpr const wchar_t* kSessionManagerKey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const wchar_t* kPendingFileOperationsValue = L"PendingFileRenameOperations";

// The system's list of file operations for the next restart as it is stored (source and
// target one after the other, an empty target for a deletion); none when there is no list.
inline std::optional<std::vector<wchar_t>> ReadPendingFileOperations() {
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManagerKey, kPendingFileOperationsValue, RRF_RT_REG_MULTI_SZ, nullptr,
                   nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<wchar_t> list(size / sizeof(wchar_t) + 1);
  size = static_cast<DWORD>(list.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManagerKey, kPendingFileOperationsValue, RRF_RT_REG_MULTI_SZ, nullptr,
                   list.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  list.resize(size / sizeof(wchar_t));
  return list;
}

// The system's list of file operations for the next restart, put back as it was at the end:
// a test that makes the uninstaller schedule files must not leave them to the next boot.
class PendingFileOperations {
 public:
  PendingFileOperations() : saved_(ReadPendingFileOperations()) {}
  ~PendingFileOperations() {
    platform::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return;
    if (!saved_) RegDeleteValueW(key.get(), kPendingFileOperationsValue);
    else RegSetValueExW(key.get(), kPendingFileOperationsValue, 0, REG_MULTI_SZ,
                        reinterpret_cast<const BYTE*>(saved_->data()), static_cast<DWORD>(saved_->size() * sizeof(wchar_t)));
  }
  PendingFileOperations(const PendingFileOperations&) = delete;
  PendingFileOperations& operator=(const PendingFileOperations&) = delete;

 private:
  std::optional<std::vector<wchar_t>> saved_;
};

}  // namespace test
