// The wizard's table of pages against its form description: a page added to one and not the
// other, or a row that names another page's controls, fails here rather than on a screen.
#include <gtest/gtest.h>

#include <set>

#include "app/run/RunState.hpp"
#include "app/wizard/Uninstaller.hpp"
#include "lumo/components/CImage.hpp"
#include "lumo/components/CPanel.hpp"
#include "platform/core/Resource.hpp"
#include "platform/core/TextEncoding.hpp"
#include "vela/controls/Labels.hpp"
#include "vela/controls/Panels.hpp"

TEST(WizardPages, EveryRowNamesItsOwnPanelPictureAndTexts) {
  app::TRunState run;
  run.Options.AppName = L"Sample App";
  app::TUninstaller wizard(nullptr, run);
  std::set<std::intptr_t> rows;
  for (const app::TPageParts& parts : app::WizardPages()) {
    SCOPED_TRACE(platform::ToUtf8(parts.Name));
    const lumo::CPanel* panel = wizard.*parts.Panel;
    ASSERT_NE(panel, nullptr);
    // The page flow finds a page by its panel's Tag.
    EXPECT_EQ(panel->GetTag(), static_cast<std::intptr_t>(parts.Page));
    EXPECT_EQ(panel->GetParent(), wizard.Panels_Container);
    EXPECT_TRUE(rows.insert(panel->GetTag()).second) << "two rows for one page";
    for (const auto* list : {&parts.Heading, &parts.Body})
      for (vela::FXLabel* app::TUninstaller::*label : *list) EXPECT_TRUE(panel->ContainsControl(wizard.*label));
    EXPECT_FALSE(parts.Heading.empty()) << "a page is named by its heading";
    // The first control is on the page, or is one of the navigation buttons below the pages.
    const platform::TWinControl* first = parts.FirstControl(wizard);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(panel->ContainsControl(first) || first->GetParent() == &wizard) << platform::ToUtf8(first->GetName());
    EXPECT_EQ(app::PartsOf(parts.Page), &parts);
    // Each picture on its page, at each of its renderings.
    if (!parts.Picture) continue;
    EXPECT_TRUE(panel->ContainsControl(wizard.*parts.Picture));
    for (const wchar_t* rendering : {L"", L"_150", L"_200"})
      EXPECT_TRUE(platform::FindResourceData(GetModuleHandleW(nullptr),
                                             (std::wstring(parts.PictureName) + rendering).c_str(), RT_RCDATA))
          << platform::ToUtf8(parts.PictureName) << platform::ToUtf8(rendering);
  }
  // Every page of the form has its row.
  for (int i = 0; i < wizard.Panels_Container->GetControlCount(); ++i) {
    if (const auto* page = dynamic_cast<lumo::CPanel*>(wizard.Panels_Container->GetControl(i))) {
      EXPECT_TRUE(rows.count(page->GetTag())) << platform::ToUtf8(page->GetName()) << " has no row";
    }
  }
  EXPECT_EQ(app::PartsOf(app::TWizardPage::None), nullptr);
}
