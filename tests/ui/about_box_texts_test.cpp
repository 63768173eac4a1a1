// The About window's texts, made of the program's identity.
#include <gtest/gtest.h>

#include "tarnwick/identity.h"
#include "ui/about_box_layout.h"
#include "ui/failure_text.h"
#include "ui/main_window_layout.h"

namespace tarnwick::ui {
namespace {

TEST(AboutBoxTexts, NameTheProgramAndVersionAsTheMainWindowDoes) {
  const AboutTexts texts = AboutBoxTexts();
  const std::string nameAndVersion = std::string(identity::ProgramName) + " " + identity::Version;
  EXPECT_EQ(texts.title, nameAndVersion);
  EXPECT_EQ(texts.title, WindowCaption);
  EXPECT_EQ(texts.caption, "About " + nameAndVersion);
  EXPECT_EQ(texts.description, ApplicationTitle);
}

TEST(AboutBoxTexts, CreditTheProgramAsFreewareItsMakerAndYear) {
  const std::string credit = AboutBoxTexts().credit;
  EXPECT_TRUE(credit.starts_with(identity::ProgramName)) << credit;
  EXPECT_NE(credit.find("freeware"), std::string::npos) << credit;
  EXPECT_TRUE(credit.ends_with(std::string(" by ") + identity::Maker + " " + identity::Year))
      << credit;
}

// The caption shows the host alone; a click opens the full address, which leads to that host.
TEST(AboutBoxTexts, ShowTheHostOfTheAddressTheLinksOpen) {
  const AboutTexts texts = AboutBoxTexts();
  EXPECT_EQ(texts.webAddress, "https://" + texts.webHost + "/");
  EXPECT_EQ(texts.webHost.find('/'), std::string::npos) << texts.webHost;
}

}  // namespace
}  // namespace tarnwick::ui
