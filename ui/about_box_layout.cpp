#include "ui/about_box_layout.h"

#include "tarnwick/identity.h"
#include "ui/failure_text.h"

namespace tarnwick::ui {

AboutTexts AboutBoxTexts() {
  const std::string nameAndVersion = identity::NameAndVersion;
  return AboutTexts{
      .caption = "About " + nameAndVersion,
      .title = nameAndVersion,
      .credit = std::string(identity::ProgramName) + ", freeware by " + identity::Maker + " " +
                identity::Year,
      .description = ApplicationTitle,
      .webHost = identity::WebHost,
      .webAddress = identity::WebAddress,
  };
}

}  // namespace tarnwick::ui
