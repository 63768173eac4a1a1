// How the About window's controls answer the pointer, with no toolkit: which control the pointer
// is over, the hand over the links and the check mark, the web address blue while hovered and
// black after, the check mark shifted while hovered, and what a click on each control does. Each
// system's window turns its pointer events into calls here and draws what its view is told.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/about_box_layout.h"
#include "ui/geometry.h"
#include "ui/shadow.h"

namespace tarnwick::ui {

enum class AboutCursor { Arrow, Hand };

inline constexpr Rgb LinkHoverColour{0, 0, 255};
inline constexpr Rgb LinkIdleColour{0, 0, 0};

// What the logic asks of the About window of a system.
class AboutBoxView {
 public:
  virtual ~AboutBoxView() = default;
  // `control` looks otherwise now (its cursor, its colour or its place); `was` is its box in the
  // window before, at 96 dpi, so that a moved control is drawn away from there too.
  virtual void controlChanged(AboutControl control, const Rect& was) = 0;
  // Asks the system to open a link target; the result is not looked at.
  virtual void openLink(const std::string& target) = 0;
  // Closes the window as its close box does.
  virtual void closeWindow() = 0;
};

class AboutBoxLogic {
 public:
  // The links open `webAddress`.
  AboutBoxLogic(AboutBoxView& view, std::string webAddress);

  // ---- What the window's pointer events become ----
  // The pointer moved and is over `control` now (none: over no control that takes the mouse).
  void pointerAt(std::optional<AboutControl> control);
  // The system says the pointer left `control`; it may already have said where it went.
  void pointerLeft(AboutControl control);
  // The pointer left the window, or the window hid: a click that closes the window leaves the
  // pointer over the check mark and no leave may follow, so the mark is back for the next show.
  void pointerGone() { pointerAt(std::nullopt); }
  void click(AboutControl control);

  // ---- Handlers, named after the control and the event ----
  void CommentsMouseMove();
  void CommentsMouseLeave();
  void CommentsClick();
  void Image1MouseMove();
  void Image1MouseLeave();
  void Image1Click();
  void image3MouseEnter();
  void image3MouseLeave();
  void image3Click();

  // ---- What the window shows ----
  std::optional<AboutControl> hovered() const { return hovered_; }
  // A control's box in the window at 96 dpi: Panel1's controls moved by the panel's place, the
  // check mark by its shift while hovered.
  Rect boxOf(AboutControl control) const;
  // The topmost control that takes the pointer at `client`, a point of the window's client area
  // whose boxes are `scaled` from 96 dpi; Panel1's controls are cut to the panel.
  std::optional<AboutControl> controlAt(
      Point client,
      const std::function<int(int)>& scaled = [](int pixels) { return pixels; }) const;
  AboutCursor cursorOf(AboutControl control) const { return cursors_[Index(control)]; }
  // The web address's colour; none until the pointer first passes over it: the window's text
  // colour then.
  std::optional<Rgb> linkColour() const { return linkColour_; }
  // The link target a control holds in its hint, which the window never shows; empty for others.
  const std::string& hintOf(AboutControl control) const;

 private:
  static constexpr std::size_t Index(AboutControl control) {
    return static_cast<std::size_t>(control);
  }
  void restyle(AboutControl control, AboutCursor cursor, std::optional<Rgb> colour = std::nullopt);
  void shiftCheckMark(bool shifted);
  void leave(AboutControl control);

  AboutBoxView& view_;
  std::string webAddress_;
  std::string noHint_;
  std::optional<AboutControl> hovered_;
  std::array<AboutCursor, AboutControlCount> cursors_{};
  std::optional<Rgb> linkColour_;
  // The check mark shifts once per entry and back once per leave, whatever the order in which
  // the system reports them.
  bool checkMarkShifted_ = false;
};

}  // namespace tarnwick::ui
