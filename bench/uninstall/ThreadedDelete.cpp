// Trial of the uninstall benchmark: the strict recursion of MinimalDelete.cpp spread over
// worker threads. Each folder is listed by one worker, which deletes its files and queues its
// subfolders; a folder is removed once it and every subfolder are done. Links are removed, not
// followed.
//   threaded_delete THREADS FOLDER
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cwchar>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Folder {
  std::wstring path;
  Folder* parent;
  DWORD attributes;
  std::atomic<int> pending{1};  // its own listing, then one per queued subfolder
};

std::mutex lock;
std::condition_variable wake;
std::deque<Folder*> queue;
bool done = false;

void Finish(Folder* f) {
  while (f && --f->pending == 0) {
    if (f->attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(f->path.c_str(), f->attributes & ~FILE_ATTRIBUTE_READONLY);
    RemoveDirectoryW(f->path.c_str());
    Folder* parent = f->parent;
    delete f;
    if (!parent) {
      std::lock_guard<std::mutex> guard(lock);
      done = true;
      wake.notify_all();
    }
    f = parent;
  }
}

void List(Folder* f, std::wstring& path) {
  path = f->path;
  const size_t length = path.size();
  path += L"\\*";
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path.c_str(), &data);
  path.resize(length);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const wchar_t* n = data.cFileName;
      if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
      path += L'\\';
      path += n;
      const DWORD a = data.dwFileAttributes;
      if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ++f->pending;
        Folder* sub = new Folder{path, f, a};
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(sub);
        wake.notify_one();
      } else {
        if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
        if (a & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(path.c_str());
        else DeleteFileW(path.c_str());
      }
      path.resize(length);
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  Finish(f);
}

void Work() {
  std::wstring path;
  path.reserve(32768);
  for (;;) {
    Folder* f;
    {
      std::unique_lock<std::mutex> guard(lock);
      wake.wait(guard, [] { return done || !queue.empty(); });
      if (queue.empty()) return;
      // Deepest first, so that folders finish early and memory stays small.
      f = queue.back();
      queue.pop_back();
    }
    List(f, path);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const int threads = _wtoi(argv[1]);
  const std::wstring root = std::wstring(L"\\\\?\\") + argv[2];
  queue.push_back(new Folder{root, nullptr, GetFileAttributesW(root.c_str())});
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back(Work);
  for (std::thread& t : workers) t.join();
  return GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
