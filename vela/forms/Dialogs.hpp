#pragma once
// The Fluent message dialog: a modal Fluent window with a bold title, a word-wrapped text and
// a footer strip of answer buttons, centred over its parent (dimmed meanwhile), the main
// form or the screen. The objects are plain: the window exists only while Execute runs.
//
//   FXDialog dialog;
//   dialog.SetTitle(L"Error");
//   dialog.SetText(L"The report is missing.");
//   dialog.SetButtons({platform::TMsgDlgBtn::mbOK});
//   const platform::TModalResult result = dialog.Execute();   // 1 once "OK" is clicked
#include <array>
#include <memory>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Label.hpp"
#include "vela/controls/Button.hpp"
#include "vela/forms/Forms.hpp"

namespace vela {

enum class FXMessageType : std::uint8_t { Information, Error, Question, Sucess, Warning, Star };
PLATFORM_ENUM(FXMessageType, L"Information", L"Error", L"Question", L"Sucess", L"Warning", L"Star")

// Captions of the standard buttons, in member order, and the modal result of each.
extern const std::array<std::wstring, 12> ButtonCaptions;
platform::TModalResult ButtonModalResult(platform::TMsgDlgBtn Button);

class FXDialogBox : public platform::TObject {
 public:
  FXDialogBox();
  ~FXDialogBox() override;
  FXDialogBox(const FXDialogBox&) = delete;
  FXDialogBox& operator=(const FXDialogBox&) = delete;

  // Not owned. The window is centred over it, and a Fluent parent is dimmed meanwhile.
  platform::TCustomForm* GetParentForm() const { return FParent; }
  void SetParentForm(platform::TCustomForm* Value) { FParent = Value; }
  bool GetScreenCenter() const { return FScreenCenter; }
  void SetScreenCenter(bool Value) { FScreenCenter = Value; }
  const std::wstring& GetTitle() const { return FTitle; }
  void SetTitle(const std::wstring& Value) { FTitle = Value; }
  const std::wstring& GetText() const { return FText; }
  void SetText(const std::wstring& Value) { FText = Value; }
  // Its look is copied onto every answer button.
  FXButton* GetButtonDesign() const { return FButtonDesign.get(); }
  void SetButtonDesign(FXButton* Value);
  platform::TFont* GetTitleFont() const { return FTitleFont.get(); }
  platform::TFont* GetTextFont() const { return FTextFont.get(); }
  TColor GetFormColor() const { return FFormColor; }
  TPoint GetDialogUnits() const { return DialogUnits; }
  int GetButtonOffset() const { return FButtonOffset; }
  int GetButtonHeight() const { return FButtonHeight; }

  // The window with its title, text and footer; no buttons yet.
  virtual void ExecuteInherited();

  // The window while Execute runs; the parts below belong to it.
  FXForm* Form = nullptr;
  platform::TLabel* MainPrompt = nullptr;
  platform::TLabel* Prompt = nullptr;
  platform::TLabel* Footer = nullptr;
  bool PromptCreation = true;
  bool HasButtons = true;

 protected:
  // Fixes the window's size, places it, shows it modally and returns its result; the
  // parent is dimmed meanwhile. FreeForm releases the window afterwards, whatever happens.
  platform::TModalResult ModalExecution(bool FreeForm);
  void HighlightDefaultButton();
  // The dialog button with this result (the last one in child order), or null.
  FXButton* FindButton(platform::TModalResult ModalResult) const;
  static void ApplyButtonDesign(FXButton& Button, FXButton& Design);
  // Text in a font, measured off any window.
  platform::TSize Measure(const platform::TFont& Font, const std::wstring& Text);

  std::wstring FTitle;
  std::wstring FText;
  std::unique_ptr<platform::TFont> FTitleFont;
  std::unique_ptr<platform::TFont> FTextFont;
  std::unique_ptr<FXButton> FButtonDesign;
  TColor FFormColor;
  platform::TCustomForm* FParent = nullptr;
  int FTitlebarHeight = 0;
  int FButtonOffset = 0;
  int FButtonHeight = 0;
  TPoint DialogUnits;
  bool FScreenCenter = false;
};

class FXDialog : public FXDialogBox {
 public:
  FXDialog();
  ~FXDialog() override;

  FXMessageType GetKind() const { return FKind; }
  void SetKind(FXMessageType Value) { FKind = Value; }
  platform::TMsgDlgButtons GetButtons() const { return FButtons; }
  void SetButtons(platform::TMsgDlgButtons Value) { FButtons = Value; }

  // Builds the window with its buttons, shows it modally and returns the result of the
  // button that closed it; Esc gives the result of the Cancel button, or that of a closed
  // window (Cancel) without one.
  platform::TModalResult Execute();

 protected:
  void CreateButtons(platform::TMsgDlgButtons Buttons);

 private:
  void HandleEscape(WORD Key);

  FXMessageType FKind = FXMessageType::Information;
  platform::TMsgDlgButtons FButtons{platform::TMsgDlgBtn::mbOK};
};

}  // namespace vela
