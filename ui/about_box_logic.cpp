/*
 * Turns the About window's pointer events into hover and click behaviour. pointerAt tracks the one
 * hovered control: it runs the old control's leave handler before switching, then the new
 * control's enter or move handler. The handlers change the per-control cursors, the shared link
 * colour and the check mark's shift. Each change is reported to the view with the control's box
 * from before the change, so the view can repaint both the old and the new place. controlAt
 * hit-tests from the top of the stacking order down, using boxOf, which adds Panel1's offset and
 * the check mark's shift.
 */
#include "ui/about_box_logic.h"

#include <utility>

namespace tarnwick::ui {

namespace {

// Each edge is scaled on its own, so a scaled box's width is the difference of its scaled edges,
// not its scaled width.
Rect Scaled(const Rect& box, const std::function<int(int)>& scaled) {
  return {scaled(box.left), scaled(box.top), scaled(box.right), scaled(box.bottom)};
}

}  // namespace

AboutBoxLogic::AboutBoxLogic(AboutBoxView& view, std::string webAddress)
    : view_(view), webAddress_(std::move(webAddress)) {}

void AboutBoxLogic::pointerAt(std::optional<AboutControl> control) {
  // Leave and enter run only when the control changes; exchange clears hovered_ before leave runs,
  // so the handlers see no hovered control while leaving.
  if (control != hovered_) {
    if (hovered_) leave(*std::exchange(hovered_, std::nullopt));
    hovered_ = control;
    if (control == AboutControl::image3) image3MouseEnter();
  }
  // Move handlers run on every call, including the one that changed the control, so a link just
  // entered shows the hand at once.
  if (hovered_ == AboutControl::Comments) CommentsMouseMove();
  if (hovered_ == AboutControl::Image1) Image1MouseMove();
}

void AboutBoxLogic::pointerLeft(AboutControl control) {
  // A leave reported for a control other than the hovered one is ignored, as when pointerAt has
  // already moved on; no second leave runs then.
  if (hovered_ == control) pointerGone();
}

void AboutBoxLogic::leave(AboutControl control) {
  if (control == AboutControl::Comments) CommentsMouseLeave();
  if (control == AboutControl::Image1) Image1MouseLeave();
  if (control == AboutControl::image3) image3MouseLeave();
}

void AboutBoxLogic::click(AboutControl control) {
  if (control == AboutControl::Comments) CommentsClick();
  if (control == AboutControl::Image1) Image1Click();
  if (control == AboutControl::image3) image3Click();
}

void AboutBoxLogic::CommentsMouseMove() {
  // Every move over the address comes here; only the first one changes how it looks.
  if (cursorOf(AboutControl::Comments) == AboutCursor::Hand && linkColour_ == LinkHoverColour)
    return;
  restyle(AboutControl::Comments, AboutCursor::Hand, LinkHoverColour);
}

void AboutBoxLogic::CommentsMouseLeave() {
  restyle(AboutControl::Comments, AboutCursor::Arrow, LinkIdleColour);
}

void AboutBoxLogic::CommentsClick() { view_.openLink(hintOf(AboutControl::Comments)); }

void AboutBoxLogic::Image1MouseMove() {
  // Image1 has no colour of its own, so the cursor alone tells whether it is already styled.
  if (cursorOf(AboutControl::Image1) == AboutCursor::Hand) return;
  restyle(AboutControl::Image1, AboutCursor::Hand);
}

void AboutBoxLogic::Image1MouseLeave() { restyle(AboutControl::Image1, AboutCursor::Arrow); }

void AboutBoxLogic::Image1Click() { view_.openLink(hintOf(AboutControl::Image1)); }

void AboutBoxLogic::image3MouseEnter() {
  if (!checkMarkShifted_) shiftCheckMark(true);
}

void AboutBoxLogic::image3MouseLeave() {
  if (checkMarkShifted_) shiftCheckMark(false);
}

void AboutBoxLogic::image3Click() { view_.closeWindow(); }

void AboutBoxLogic::restyle(AboutControl control, AboutCursor cursor, std::optional<Rgb> colour) {
  cursors_[Index(control)] = cursor;
  // The colour is set only when one is given, so restyling Image1 leaves the link colour as it
  // was.
  if (colour) linkColour_ = colour;
  // Neither Comments nor Image1 moves, so its current box also serves as its box before the
  // change.
  view_.controlChanged(control, boxOf(control));
}

void AboutBoxLogic::shiftCheckMark(bool shifted) {
  // The box is taken before the flag flips, because boxOf reads the flag: entering reports the
  // unshifted box at (128, 233), and leaving reports the box shifted by 2 to (130, 235).
  const Rect was = boxOf(AboutControl::image3);
  checkMarkShifted_ = shifted;
  cursors_[Index(AboutControl::image3)] = shifted ? AboutCursor::Hand : AboutCursor::Arrow;
  view_.controlChanged(AboutControl::image3, was);
}

Rect AboutBoxLogic::boxOf(AboutControl control) const {
  const AboutControlPlace& place = PlaceOf(control);
  Rect box = place.box;
  if (place.inPanel) {
    // Panel1's top-left corner (9, 8) is added, so CreditLabel at (3, 34) lands at (12, 42) in the
    // window.
    const Point panel = PlaceOf(AboutControl::Panel1).box.topLeft();
    box = box.moved(panel.x, panel.y);
  }
  if (control == AboutControl::image3 && checkMarkShifted_)
    box = box.moved(CheckMarkHoverShift, CheckMarkHoverShift);
  return box;
}

std::optional<AboutControl> AboutBoxLogic::controlAt(Point client,
                                                     const std::function<int(int)>& scaled) const {
  const Rect panel = Scaled(boxOf(AboutControl::Panel1), scaled);
  // Walks from the last control to the first, top of the stacking order down; image4 takes no
  // mouse and is skipped, so Image1 beneath it is found.
  for (int i = AboutControlCount - 1; i >= 0; --i) {
    const auto control = static_cast<AboutControl>(i);
    const AboutControlPlace& place = PlaceOf(control);
    if (!place.takesMouse) continue;
    // A panel control is not hit outside Panel1's scaled box, even where its own box reaches
    // further.
    if (place.inPanel && !panel.contains(client)) continue;
    if (Scaled(boxOf(control), scaled).contains(client)) return control;
  }
  return std::nullopt;
}

const std::string& AboutBoxLogic::hintOf(AboutControl control) const {
  const bool link = control == AboutControl::Comments || control == AboutControl::Image1;
  // Other controls get a reference to the empty member string, which lives as long as the logic
  // does.
  return link ? webAddress_ : noHint_;
}

}  // namespace tarnwick::ui
