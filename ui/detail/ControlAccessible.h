// The screen reader's view of the toolkit: one accessible interface per
// control, made from the control's role, name, value and items, and the
// change events the controls announce.
#pragma once
class QAccessibleEvent;
class QWidget;

namespace Tessel::detail {

// Makes Qt's accessibility ask us for our widgets; once per process.
void InstallAccessibility();
void AnnounceValue(QWidget* widget);
void AnnounceState(QWidget* widget);
void AnnounceName(QWidget* widget);
void AnnounceItems(QWidget* widget);
// A transient message shown over a window is read out at once.
void AnnounceAlert(QWidget* widget);

// Tests: hears every announcement as it goes to Qt. Qt drops them when no
// screen reader is active, as on the offscreen platform; null stops.
using AnnounceHook = void (*)(QAccessibleEvent* event);
void SetAnnounceHook(AnnounceHook hook);

} // namespace Tessel::detail
