#pragma once
// A picture holder: one graphic of any picture class, loaded by file extension or by the
// data's signature, with change and progress notifications passed on from the graphic.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/graphics/Graphic.hpp"

namespace platform {

class TBitmap;

// Makes an empty graphic of one picture class.
using TGraphicClass = std::function<std::unique_ptr<TGraphic>()>;
// Lets the owner pick the class for a file extension or signature ("png", "bmp", ...);
// leave GraphicClass empty to use the built-in one.
using TFindGraphicClassEvent = std::function<void(TObject* Sender, const std::wstring& Context, TGraphicClass& GraphicClass)>;

class TPicture : public TObject {
 public:
  TPicture() = default;
  ~TPicture() override;

  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // Holds a copy of Value (or nothing for null).
  void SetGraphic(const TGraphic* Value);
  // Takes over a graphic that was made for the picture.
  void SetGraphic(std::unique_ptr<TGraphic> Value);
  void Assign(const TPicture& Source) { SetGraphic(Source.GetGraphic()); }
  // The bitmap held; a picture holding another class (or nothing) gets an empty bitmap first.
  TBitmap& GetBitmap();
  int GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

  // The class comes from the extension (.png, .bmp, .jpg, .jpeg, .gif, .ico).
  void LoadFromFile(const std::wstring& FileName);
  // The class comes from the data's signature.
  void LoadFromStream(std::istream& Stream) {
    const std::string bytes = ReadStreamBytes(Stream);
    LoadFromMemory(bytes.data(), bytes.size());
  }
  void LoadFromMemory(const void* Data, std::size_t Size);
  void LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name, const wchar_t* Type = RT_RCDATA);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;
  TFindGraphicClassEvent OnFindGraphicClass;

 private:
  void Load(const std::wstring& context, const void* data, std::size_t size);
  void Attach(std::unique_ptr<TGraphic> graphic);
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
};

// The built-in class for a lower-case extension without the dot; empty when unknown.
TGraphicClass GraphicClassFor(const std::wstring& Extension);
// The extension of the class whose signature the data starts with; empty when unknown.
std::wstring SniffGraphicKind(const void* Data, std::size_t Size);

}  // namespace platform
